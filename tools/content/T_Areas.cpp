// The order in which the content areas are built.
#include "T_Areas.h"

void T_Areas_BuildAll(T_Packs& ioPacks)
{
    T_Area_Data(ioPacks);
    T_Area_Interface(ioPacks);
    T_Area_Font(ioPacks);
    T_Area_Sounds(ioPacks);
    T_Area_Music(ioPacks);
}

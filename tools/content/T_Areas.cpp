// The order in which the content areas are built.
#include "T_Areas.h"

#include "T_Arsenal.h"
#include "T_Objects.h"

// Builds every area into the packs in a fixed order: the five standalone areas first, then the
// four arsenal areas filling one shared catalogue, which is checked and written to the arsenal
// pack before the levels place its units.
void T_Areas_BuildAll(T_Packs& ioPacks)
{
    T_Area_Data(ioPacks);
    T_Area_Interface(ioPacks);
    T_Area_Font(ioPacks);
    T_Area_Sounds(ioPacks);
    T_Area_Music(ioPacks);

    T_Catalogue catalogue;
    T_Area_Objects(ioPacks, catalogue);
    T_Area_Units(ioPacks, catalogue);
    T_Area_Weapons(ioPacks, catalogue);
    T_Area_Craft(ioPacks, catalogue);
    T_Defs_AddCatalogue(ioPacks, kT_Arsenal_Pack, catalogue,
                        std::vector<std::string>(std::begin(kT_Objects_Permanent), std::end(kT_Objects_Permanent)));
    T_Area_Levels(ioPacks, catalogue);
}

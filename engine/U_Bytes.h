// The engine's older names of the byte readers, kept for the image readers that still use
// them; the readers and writers live in the format layer's F_Bytes.h.
#pragma once
#include "F_Bytes.h"

inline uint16_t U_Bytes_GetLE16(const uint8_t* inBytes) { return F_Bytes_GetLE16(inBytes); }
inline uint32_t U_Bytes_GetLE32(const uint8_t* inBytes) { return F_Bytes_GetLE32(inBytes); }
inline uint16_t U_Bytes_GetBE16(const uint8_t* inBytes) { return F_Bytes_GetBE16(inBytes); }
inline uint32_t U_Bytes_GetBE32(const uint8_t* inBytes) { return F_Bytes_GetBE32(inBytes); }

// The byte scrambler of the text tags (string, number, rectangle, colour and identifier lists
// and text formats are stored scrambled): its own inverse, byte by byte, and it turns no text
// byte (9, 10, 13, 32-126) into 0.
#pragma once
#include <cstddef>
#include <cstdint>

// Scrambles or unscrambles bytes in place; NULL is left alone.
void F_Scramble(void* ioBytes, size_t inLength);
uint8_t F_Scramble_Byte(uint8_t inByte);

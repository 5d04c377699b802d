// What tests of the screen share: the permanent numbers of a 640x480 screen, and the texts of
// the on-screen messages.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The front buffer of 640x480 at 16 bits, a play area of 416x480 and a score bar of 224x480;
// inMore adds numbers or replaces these.
std::map<int, float> TestScreenNumbers(const std::map<int, float>& inMore = {});
// The messages as drawn this frame, in list order.
std::vector<std::string> TestMessageTexts();
// Writes a 640x480 page of 5-5-5 pixels as a binary PPM picture; false when it cannot.
bool TestWritePagePpm(const std::string& inPath, const std::vector<uint16_t>& inPage);

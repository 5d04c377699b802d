// What the picture readers behind U_GraphicsImport.h share, and what each of them offers:
// one reader per file (U_GraphicsImport_TGA.cpp, U_GraphicsImport_GIF.cpp,
// U_GraphicsImport_BMP.cpp), each describing its picture from the header and decoding it
// whole into a picture that U_GraphicsImport.cpp draws into a pixel buffer. For those files
// only; the rest of the program uses U_GraphicsImport.h.
#pragma once
#include "U_GraphicsImport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// An allocator whose new elements are left unset rather than zeroed, for buffers that are
// written whole before they are read.
template <typename T>
struct U_GraphicsImport_UnsetAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = U_GraphicsImport_UnsetAllocator<U>;
    };
    U_GraphicsImport_UnsetAllocator() = default;
    template <typename U>
    U_GraphicsImport_UnsetAllocator(const U_GraphicsImport_UnsetAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* inPlace) noexcept
    {
        ::new (static_cast<void*>(inPlace)) U;
    }
    template <typename U, typename... Args>
    void construct(U* inPlace, Args&&... inArgs)
    {
        ::new (static_cast<void*>(inPlace)) U(std::forward<Args>(inArgs)...);
    }
};

// A decoded picture: palette indices with their colours, or 5-5-5 colours.
struct U_GraphicsImport_Picture {
    int32_t width = 0;
    int32_t height = 0;
    bool indexed = false;
    std::array<std::array<uint8_t, 3>, 256> palette{};  // red, green, blue; unused entries black
    std::vector<uint8_t> indices;
    // Every reader writes each colour of the picture or fails, so these start unset.
    std::vector<uint16_t, U_GraphicsImport_UnsetAllocator<uint16_t>> colors;
};

// An 8-bit-per-channel colour as a 5-5-5 pixel (each channel's top five bits).
inline uint16_t U_GraphicsImport_Pixel555(uint32_t inRed8, uint32_t inGreen8, uint32_t inBlue8)
{
    return static_cast<uint16_t>(((inRed8 >> 3) << 10) | ((inGreen8 >> 3) << 5) | (inBlue8 >> 3));
}

// Err_BadHeader for an empty picture, Err_TooLarge for one no surface of that depth can hold.
int16_t U_GraphicsImport_CheckSize(int64_t inWidth, int64_t inHeight, int inDepth);
// Sizes the picture's indices or colours (by its indexed flag) to width x height, all zero.
void U_GraphicsImport_AllocatePixels(U_GraphicsImport_Picture& inOutPicture);

// The readers. Describe reads the header only and fills the description on success; Decode
// reads the whole picture. Both return the U_GraphicsImport.h results.
int16_t U_GraphicsImport_TGA_Describe(const uint8_t* inData, size_t inSize, U_GraphicsImport_Description& outDescription);
int16_t U_GraphicsImport_TGA_Decode(const uint8_t* inData, size_t inSize, U_GraphicsImport_Picture& outPicture);
// Decodes a TGA picture of exactly width x height straight into 16-bit rows inRowPixels
// apart, each 5-5-5 pixel put through the table of all 32,768 values (none: as it is).
int16_t U_GraphicsImport_TGA_DecodeInto(const uint8_t* inData, size_t inSize, int32_t inWidth, int32_t inHeight,
                                        uint16_t* outBase, size_t inRowPixels, const uint16_t* inTable);
int16_t U_GraphicsImport_GIF_Describe(const uint8_t* inData, size_t inSize, U_GraphicsImport_Description& outDescription);
int16_t U_GraphicsImport_GIF_Decode(const uint8_t* inData, size_t inSize, U_GraphicsImport_Picture& outPicture);
int16_t U_GraphicsImport_BMP_Describe(const uint8_t* inData, size_t inSize, U_GraphicsImport_Description& outDescription);
int16_t U_GraphicsImport_BMP_Decode(const uint8_t* inData, size_t inSize, U_GraphicsImport_Picture& outPicture);

// The readers of the list tags: string, rectangle, colour and identifier lists, stored
// scrambled, each read whole and unscrambled for every look-up.
#include "U_Pak.h"

#include "F_ListText.h"
#include "U_Error.h"
#include "U_Pixel16.h"
#include "U_Token.h"

#include <cstring>
#include <string>

namespace {
// A list tag as a terminated, unscrambled text block (the caller frees it).
char* Priv_LoadListText(U_Pak_TagType inType, G_GameObject_ID inListID)
{
    // U_Pak_Assert ends the program when the tag is missing, so the size read below always has a
    // block to look at.
    void* data = U_Pak_GetPtrToTagData(inType, inListID);
    U_Pak_Assert(data, F_ID_Text(inType).c_str(), inListID, 0);
    const int32_t size = U_Mem_Ptr_GetSize(data);
    // An empty list is a data failure; the block is freed first so it is not left allocated.
    if (size <= 0) {
        U_Mem_Ptr_Dispose(data);
        U_Assert_DataFailure("dataSize > 0", "U_Pak", 1666);
    }
    // The copy is one byte longer than the tag, and only the tag's own size in bytes is
    // unscrambled below, so the extra terminating byte after the text is never passed through
    // U_Utils_String_Encrypt.
    char* text = static_cast<char*>(U_Pak_GetTerminatedString(data));
    // The copy already holds every byte needed, so the loaded block can go at once.
    U_Mem_Ptr_Dispose(data);
    U_Utils_String_Encrypt(text, static_cast<size_t>(size));
    return text;
}

// The index-th "#...<value>" entry of a list (from 0): a pointer into the text and its length,
// or NULL when the list has fewer entries.
const char* Priv_FindListEntry(G_GameObject_ID inType, G_GameObject_ID inListID, const char* inText, unsigned inIndex,
                               int& outLength)
{
    // When the index knows the list's file name, it is handed to the token parser before any
    // search.
    if (const char* fileName = U_Pak_Tag_GetFileName(inType, inListID))
        U_Token_SetUpForParsing(fileName, true);
    int position = 0;
    const char* value = nullptr;
    // Runs inIndex + 1 searches, each starting where the previous one ended, and returns the last
    // value found. For inIndex 2, the third entry is returned; running out of entries earlier
    // gives NULL.
    for (unsigned i = 0; i <= inIndex; ++i) {
        int next = 0;
        value = U_Token_Find(inText, position, kF_ListText_EntryMark, next, outLength, kF_ListText_ValueOpen,
                             kF_ListText_ValueClose);
        if (value == nullptr)
            return nullptr;
        position = next;
    }
    return value;
}
}  // namespace

void* U_Pak_GetTerminatedString(const void* inBlock)
{
    const int32_t size = U_Mem_Ptr_GetSize(inBlock);
    // Guards the size + 1 below from overflowing int32.
    if (size == INT32_MAX)
        U_Assert_MemFailure("dataCopyPtr", "U_Pak", 2187);
    void* copy = U_Mem_Ptr_New(size + 1, true);
    if (copy == nullptr)
        U_Assert_MemFailure("dataCopyPtr", "U_Pak", 2187);
    if (size > 0)
        std::memcpy(copy, inBlock, static_cast<size_t>(size));
    return copy;
}

bool U_Pak_GetString(G_GameObject_ID inListID, unsigned inIndex, char* outText, int inSize)
{
    char* text = Priv_LoadListText(kU_Pak_TagType_StringList, inListID);
    const char* line = text;
    // Skips inIndex line ends. For the text "A\rB\r\rC", index 1 gives "B", index 2 lands on the
    // empty line and gives false, and index 5 runs off the end (strchr returns NULL) and also
    // gives false.
    for (unsigned i = 0; i < inIndex && line != nullptr; ++i) {
        line = std::strchr(line, kF_ListText_StringLineEnd);
        if (line != nullptr)
            ++line;
    }
    bool found = false;
    if (line != nullptr && outText != nullptr && inSize >= 1) {
        const size_t length = std::strcspn(line, kF_ListText_StringLineEndText);
        if (length > 0) {
            // The buffer is zeroed and then at most inSize - 1 bytes are copied, so the result is
            // always terminated. "Hello" into 4 bytes gives "Hel".
            std::memset(outText, 0, static_cast<size_t>(inSize));
            std::memcpy(outText, line, length < static_cast<size_t>(inSize - 1) ? length : static_cast<size_t>(inSize - 1));
            found = true;
        }
    }
    U_Mem_Ptr_Dispose(text);
    return found;
}

void U_Pak_GetRect(G_GameObject_ID inListID, unsigned inIndex, U_Rect& outRect)
{
    char* text = Priv_LoadListText(kU_Pak_TagType_RectList, inListID);
    int length = 0;
    const char* value = Priv_FindListEntry(kU_Pak_TagType_RectList, inListID, text, inIndex, length);
    // Zeroed first, so an entry that is empty or that the scanner cannot read leaves a zero
    // rectangle instead of the caller's old one.
    outRect = U_Rect{0, 0, 0, 0};
    if (value != nullptr && length > 0)
        U_Token_ScanRect(std::string(value, static_cast<size_t>(length)).c_str(), outRect);
    // The text is freed before the check, because U_Pak_Assert only tests whether an entry was
    // found.
    U_Mem_Ptr_Dispose(text);
    U_Pak_Assert(value, "Rect", inListID, static_cast<int>(inIndex));
}

uint16_t U_Pak_GetColor(G_GameObject_ID inListID, unsigned inIndex)
{
    char* text = Priv_LoadListText(kU_Pak_TagType_ColorList, inListID);
    int length = 0;
    const char* value = Priv_FindListEntry(kU_Pak_TagType_ColorList, inListID, text, inIndex, length);
    U_Pixel16 pixel = 0;
    // An entry that does not convert (its value "0", an empty value or a wrong length) gives 0.
    // Only a missing entry ends the program.
    if (value != nullptr && !U_Pixel16_HTMLStringToPixel16(std::string(value, static_cast<size_t>(length)).c_str(), &pixel))
        pixel = 0;
    U_Mem_Ptr_Dispose(text);
    U_Pak_Assert(value, "Color", inListID, static_cast<int>(inIndex));
    return pixel;
}

G_GameObject_ID U_Pak_GetObjectID(G_GameObject_ID inListID, unsigned inIndex)
{
    char* text = Priv_LoadListText(kU_Pak_TagType_IDList, inListID);
    int length = 0;
    const char* value = Priv_FindListEntry(kU_Pak_TagType_IDList, inListID, text, inIndex, length);
    G_GameObject_ID id = kG_GameObject_ID_None;
    // A missing entry counts as a valid length, so it returns "none" quietly. A found entry must
    // be exactly an identifier's size in bytes.
    const bool validLength = value == nullptr || length == static_cast<int>(sizeof(G_GameObject_ID));
    if (value != nullptr && validLength)
        std::memcpy(&id, value, sizeof(G_GameObject_ID));
    U_Mem_Ptr_Dispose(text);
    // The text is freed before the failure is raised.
    if (!validLength)
        U_Assert_DataFailure("std::strlen(token) is_eq sizeof(G_GameObject_ID)", "U_Pak", 2138);
    return id;
}

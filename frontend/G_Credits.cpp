// The credits screen: reading the list page by page, and the loop that fades each page in and
// out until the lines end or the user clicks or presses a key.
#include "G_Credits.h"

#include "G_Res.h"
#include "G_Text.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_Image.h"
#include "U_LinkedList.h"
#include "U_Music.h"
#include "U_Pak.h"
#include "U_Sound.h"
#include "U_Token.h"
#include "U_Utils.h"

#include <cstring>
#include <memory>
#include <new>

namespace {
constexpr const char* kPriv_TitleTag = "<title>";
constexpr const char* kPriv_PageTag = "<page ";
// Permanent text-format indices, passed to G_Text_GetPermTextSetting for title lines and body
// lines.
constexpr int kPriv_PermFormat_Title = 8;
constexpr int kPriv_PermFormat_Body = 9;
// Ticks between one page fading out and the next fading in.
constexpr uint32_t kPriv_PageGapTicks = 60;

// The time of a page line: the number after the tag's blank, up to the closing ">".
bool Priv_ReadPageTicks(const char* inTag, int32_t& outTicks)
{
    // Example: the tag "<page 300>" leaves "300>" after the prefix is skipped, and cutting at '>'
    // gives "300".
    char number[256];
    U_Utils_String_Safe_strncpy(number, inTag + std::strlen(kPriv_PageTag), sizeof(number) - 1);
    // When there is no closing '>', the whole rest of the line is scanned.
    if (char* close = std::strchr(number, '>'))
        *close = 0;
    int ticks = 0;
    // On a failed scan outTicks keeps its value, so the page keeps the previous page's time.
    if (!U_Token_ScanInt(number, ticks))
        return false;
    outTicks = ticks;
    return true;
}

void Priv_DeleteElements(U_LinkedList& inOutList)
{
    // Unlinks from the front until the list gives back null. Each element was made with new in
    // Priv_AddPage, so it is deleted here.
    while (auto* element = static_cast<G_Text_Settings*>(inOutList.DeleteFirstLink()))
        delete element;
}

// Puts the page's lines into the list, one under the other.
void Priv_AddPage(const G_Credits_Page& inPage, U_LinkedList& inOutList)
{
    // Line k sits at firstY + k * step. For example, firstY 100 and step 20 put the third line (k
    // = 2) at 140.
    const int64_t firstY = G_Res_GetPermInt(kPerm_Float_CreditsFirstLineY);
    const int64_t step = G_Res_GetPermInt(kPerm_Float_CreditsLineStep);
    int64_t k = 0;
    for (const G_Credits_Page::Line& line : inPage.lines) {
        auto* element = new (std::nothrow) G_Text_Settings;
        if (element == nullptr)
            U_Assert_MemFailure("newTextSettingsPtr", "G_Credits", __LINE__);
        G_Text_GetPermTextSetting(line.title ? kPriv_PermFormat_Title : kPriv_PermFormat_Body, element);
        U_Utils_String_Safe_strncpy(element->text, line.text.c_str(), sizeof(element->text) - 1);
        element->y = U_Utils_TruncateToInt(static_cast<double>(firstY + k * step));
        inOutList.CreateAndAddLink(element);
        ++k;
    }
}

void Priv_PlayClick() { U_Sound_Play(G_Res_GetPermSoundID(kPerm_Sound_Click), 50, 100, true); }
}  // namespace

G_Credits_Page G_Credits_ReadPage(const G_Credits_LineReader& inReader, unsigned inFirstLine,
                                  int32_t inPreviousPageTicks)
{
    // Starts with more set and with the previous page's time, so a page line without a readable
    // number keeps that time.
    G_Credits_Page page{{}, inPreviousPageTicks, inFirstLine, true};
    U_Utils_String256 line;
    for (;;) {
        // nextLine also moves past the page line or empty line that ends the page, so the next
        // call starts after it.
        const unsigned index = page.nextLine++;
        // Cleared so that a reader which fails without writing still counts as an empty line.
        line[0] = 0;
        if (!inReader(index, line, sizeof(line)) || line[0] == 0) {
            page.more = false;
            return page;
        }
        // Checked before the page tag, so a line holding both is a title. Text before the tag is
        // dropped: "<title>Design" gives the title "Design".
        if (const char* title = std::strstr(line, kPriv_TitleTag)) {
            page.lines.push_back({true, title + std::strlen(kPriv_TitleTag)});
        } else if (const char* tag = std::strstr(line, kPriv_PageTag)) {
            Priv_ReadPageTicks(tag, page.pageTicks);
            return page;
        } else {
            page.lines.push_back({false, line});
        }
    }
}

bool G_Credits_Display(G_GameObject_ID inStringListID)
{
    // The background image is drawn into the cleared front buffer, then copied to the background
    // buffer as well.
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    front->Paint(U_Utils_Color_RGB{0, 0, 0});
    {
        U_Image background(kG_Res_TagID_Image_Background, kU_Image_Type_TGA);
        background.CopyTo(front, nullptr, nullptr, false);
    }
    const U_Rect gameRect = {0, 0, G_Res_GetPermInt(kPerm_Float_FrontBufferHeight), G_Res_GetPermInt(kPerm_Float_FrontBufferWidth)};
    front->CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background), &gameRect, &gameRect, false);
    gDisplay.CopyFrontBufferToDisplay();
    gDisplay.Window_SetTo();
    U_App_Event_Clear();

    std::unique_ptr<U_LinkedList> page(new (std::nothrow) U_LinkedList);
    if (page == nullptr)
        U_Assert_MemFailure("textSettingsListPtr", "G_Credits", __LINE__);
    const G_Credits_LineReader reader = [inStringListID](unsigned inIndex, char* outText, int inSize) {
        return U_Pak_GetString(inStringListID, inIndex, outText, inSize);
    };
    const int fadeStep = G_Res_GetPermInt(kPerm_Float_TextFadeStepTicks);
    // A page time of 0 from now means the first pass after the tick advances fades out the empty
    // list, waits the gap and reads the first page.
    int32_t pageTicks = 0;
    unsigned nextLine = 0;
    bool more = true;
    int64_t pageStart = U_App_GetTickCount();
    bool newGame = false;

    for (;;) {
        U_Music_Process();
        // A page is replaced once its time has passed since its fade-in ended. Input is checked
        // only between passes, so fades and the gap delay it.
        if (int64_t(U_App_GetTickCount()) > pageStart + pageTicks) {
            G_Text_FadeListOut(page.get(), fadeStep);
            Priv_DeleteElements(*page);
            U_App_Wait(kPriv_PageGapTicks);
            // A false more means the page just faded out ended the list.
            if (!more)
                break;
            const G_Credits_Page next = G_Credits_ReadPage(reader, nextLine, pageTicks);
            // A page line at the very end leaves an empty last page: nothing to hold on screen.
            if (next.lines.empty() && !next.more)
                break;
            pageTicks = next.pageTicks;
            nextLine = next.nextLine;
            more = next.more;
            Priv_AddPage(next, *page);
            G_Text_FadeListIn(page.get(), fadeStep);
            pageStart = U_App_GetTickCount();
        }
        char key = 0;
        const int event = U_App_Event_GetNext(key);
        // Event 1 or event 2 leaves the screen; only for event 2 is the key checked for N or n.
        if (event == 1 || event == 2) {
            Priv_PlayClick();
            newGame = event == 2 && (key == 'N' || key == 'n');
            break;
        }
    }

    // Fades out and frees any page still shown; after a timed exit the list is already empty.
    G_Text_FadeListOut(page.get(), fadeStep);
    Priv_DeleteElements(*page);
    return newGame;
}

// On-screen messages: the list of posted lines, their aging and fading by frame-interface
// time, and their drawing through the text system.
#include "G_Message.h"

#include "G_Res.h"
#include "U_Error.h"
#include "U_Hooks.h"
#include "U_LinkedList.h"
#include "U_Manager.h"
#include "U_Pixel16.h"
#include "U_Utils.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
// One posted line. startTime is the frame-interface time at posting. fade goes from 0 (opaque) up
// to invisibility. A message with a value callback is pinned: it never ages, and the callback's
// current value is appended when it is drawn.
struct Priv_Message {
    int32_t integrity;
    uint32_t startTime;
    int32_t fade;
    char text[kG_Message_MaxTextLength + 1];
    bool upperCase;
    bool pinned;
    int (*valueCallback)();
    G_Message_Type type;
};

constexpr int32_t kPriv_MessageLayer = 15;
// The colour strip is drawn 16 blend steps more faded than its text.
constexpr int32_t kPriv_StripBlendOffset = 16;

U_LinkedList* sPriv_ListPtr = nullptr;
bool sPriv_Initialised = false;
// The time of the last Process call, stamped on new messages. Each level start resets it to 0.
uint32_t sPriv_CurrentTime = 0;


void Priv_DisposeMessages()
{
    if (sPriv_ListPtr == nullptr)
        return;
    U_LinkRef ref;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        auto* message = static_cast<Priv_Message*>(sPriv_ListPtr->GetNextLinkObject(ref));
        if (message != nullptr && message->integrity == kU_Utils_IntegrityWord)
            delete message;
    }
    delete sPriv_ListPtr;
    sPriv_ListPtr = nullptr;
}

// Walks the list with the screen line of each message: pinned messages from the top in list
// order, then the others from the bottom up, so the newest stands just under the pinned
// lines. The visitor answers whether to go on.
template <typename Visitor>
void Priv_ForEachLine(Visitor inVisit)
{
    if (sPriv_ListPtr == nullptr)
        return;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    int32_t pinnedLine = 0;
    int32_t unpinnedLine = count - 1;
    U_LinkRef ref;
    for (int32_t i = 0; i < count; ++i) {
        const auto* message = static_cast<const Priv_Message*>(sPriv_ListPtr->GetNextLinkObject(ref));
        const int32_t line = message->pinned ? pinnedLine++ : unpinnedLine--;
        if (!inVisit(i, *message, line))
            return;
    }
}

bool Priv_BuildLine(const Priv_Message& inMessage, int32_t inLine, G_Text_Settings* outSettings)
{
    static_assert(kG_Message_Type_Plain == 0 && kG_Message_Type_LiveValue == 2);
    // A type outside plain to live value builds nothing. The text format is chosen by adding the
    // type to the plain format.
    if (inMessage.type < kG_Message_Type_Plain || inMessage.type > kG_Message_Type_LiveValue)
        return false;
    G_Text_GetPermTextSetting(kG_Text_PermFormat_MessagePlain + static_cast<int>(inMessage.type), outSettings);
    if (inMessage.pinned && inMessage.valueCallback != nullptr) {
        char line[kG_Message_MaxLineLength + 1];
        // For example, the text "Kills: " with a callback value of 7 shows as "Kills: 7".
        std::snprintf(line, sizeof(line), "%s%i", inMessage.text, inMessage.valueCallback());
        U_Utils_String_Safe_strncpy(outSettings->text, line, sizeof(outSettings->text) - 1);
    } else {
        U_Utils_String_Safe_strncpy(outSettings->text, inMessage.text, sizeof(outSettings->text) - 1);
    }
    // Each line sits its line number of steps below the format's y.
    const int64_t y = int64_t(outSettings->y) + int64_t(inLine) * G_Res_GetPermInt(kPerm_Float_MessageLineStep);
    outSettings->y = U_Utils_TruncateToInt(static_cast<double>(y));
    outSettings->blendAmount = inMessage.fade;
    outSettings->colorStrip_BlendAmount = inMessage.fade + kPriv_StripBlendOffset;
    // Once the strip's blend passes invisibility, the strip is switched off.
    if (outSettings->colorStrip_BlendAmount > static_cast<int32_t>(kU_Pixel16_Invisible))
        outSettings->colorStrip_Do = false;
    outSettings->clipToGameArea = true;
    outSettings->drawNow = false;
    outSettings->renderLayer = kPriv_MessageLayer;
    return true;
}

// What the engine and media modules post: a plain line, as typed, with no live value.
void Priv_PostFromBelow(const char* inText, U_Hooks_MessageType inType)
{
    G_Message_New(inText, static_cast<G_Message_Type>(inType), false, nullptr);
}
}  // namespace

void G_Message_Init()
{
    U_Manager_Register("Message", true);
    sPriv_Initialised = true;
    U_Hooks_SetPostMessage(Priv_PostFromBelow);
    // The level-start reset creates the first list.
    G_Message_ResetAtLevelStart();
}

void G_Message_ShutDown()
{
    U_Manager_Deregister("Message", true);
    if (!sPriv_Initialised)
        return;
    Priv_DisposeMessages();
    sPriv_Initialised = false;
}

void G_Message_ResetAtLevelStart()
{
    // Every message is discarded, pinned ones included.
    Priv_DisposeMessages();
    sPriv_ListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_ListPtr == nullptr)
        U_Assert_MemFailure("sPriv_ListPtr", "G_Message", __LINE__);
    sPriv_CurrentTime = 0;
}

void G_Message_New(const char* inText, G_Message_Type inType, bool inUpperCase, int (*inValueCallback)())
{
    // Posts before Init, or after ShutDown, are dropped.
    if (!sPriv_Initialised || sPriv_ListPtr == nullptr)
        return;
    if (inValueCallback != nullptr) {
        U_LinkRef ref;
        const int32_t count = sPriv_ListPtr->GetNumLinks();
        for (int32_t i = 0; i < count; ++i) {
            auto* message = static_cast<Priv_Message*>(sPriv_ListPtr->GetNextLinkObject(ref));
            // Posting a callback that is already shown only unpins its message, which then ages
            // and fades out like any other. No new line is added, and the text is not checked.
            if (message->valueCallback == inValueCallback) {
                message->pinned = false;
                return;
            }
        }
    }
    if (inText == nullptr || inText[0] == 0)
        return;
    // When the list already holds the maximum count, the new message is dropped.
    if (sPriv_ListPtr->GetNumLinks() >= G_Res_GetPermInt(kPerm_Float_MessageMaxCount))
        return;

    auto* message = new (std::nothrow) Priv_Message;
    if (message == nullptr)
        U_Assert_MemFailure("newMessagePtr", "G_Message", __LINE__);
    message->integrity = kU_Utils_IntegrityWord;
    message->startTime = sPriv_CurrentTime;
    message->fade = 0;
    U_Utils_memclr(message->text, sizeof(message->text));
    U_Utils_String_Safe_strncpy(message->text, inText, kG_Message_MaxTextLength);
    message->upperCase = inUpperCase;
    if (inUpperCase)
        U_Utils_String_ToUpper(message->text);
    message->type = inType;
    message->valueCallback = inValueCallback;
    message->pinned = inValueCallback != nullptr;
    // Pinned messages are put at the front of the list, so they come before all unpinned ones.
    if (message->pinned)
        sPriv_ListPtr->CreateAndAddLinkAtStart(message);
    else
        sPriv_ListPtr->CreateAndAddLink(message);
}

void G_Message_Process(unsigned long inTime)
{
    // The time is stored even when there is no list, so it is ready for the next post.
    sPriv_CurrentTime = static_cast<uint32_t>(inTime);
    if (sPriv_ListPtr == nullptr)
        return;
    const uint32_t lifetime = static_cast<uint32_t>(G_Res_GetPermInt(kPerm_Float_MessageLifetime));
    const int32_t fadeStep = G_Res_GetPermInt(kPerm_Float_MessageFadeStep);
    U_LinkRef ref;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        auto* message = static_cast<Priv_Message*>(sPriv_ListPtr->GetNextLinkObject(ref));
        // An unpinned message starts fading once its lifetime has passed. For example, with a
        // lifetime of 180, one posted at 100 fades from time 281 on, one step per call.
        if (message->pinned || !(message->startTime + lifetime < sPriv_CurrentTime))
            continue;
        const int64_t fade = int64_t(message->fade) + fadeStep;
        message->fade = static_cast<int32_t>(fade);
        if (fade >= static_cast<int64_t>(kU_Pixel16_Invisible)) {
            sPriv_ListPtr->DeleteLink(ref.link, ref);
            delete message;
            // At most one message is deleted per call, and the walk stops there because the
            // deletion has moved the link reference.
            return;
        }
    }
}

void G_Message_BuildDrawList()
{
    // Drawing stops at the first message of an unknown type, so the lines after it are not drawn.
    Priv_ForEachLine([](int32_t, const Priv_Message& inMessage, int32_t inLine) {
        G_Text_Settings settings;
        if (!Priv_BuildLine(inMessage, inLine, &settings))
            return false;
        G_Text_Draw(&settings, nullptr);
        return true;
    });
}

int32_t G_Message_GetNumMessages() { return sPriv_ListPtr != nullptr ? sPriv_ListPtr->GetNumLinks() : 0; }

// The index counts in list order, not screen order. The answer is false for an index past the end
// or for a message of unknown type.
bool G_Message_GetLineSettings(int32_t inIndex, G_Text_Settings* outSettings)
{
    bool built = false;
    Priv_ForEachLine([&](int32_t inAt, const Priv_Message& inMessage, int32_t inLine) {
        if (inAt < inIndex)
            return true;
        built = inAt == inIndex && Priv_BuildLine(inMessage, inLine, outSettings);
        return false;
    });
    return built;
}

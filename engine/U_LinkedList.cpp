// The doubly linked list of object pointers.
#include "U_LinkedList.h"

#include "U_Error.h"

#include <new>

// Frees the links only; the objects they point to stay the caller's to free.
U_LinkedList::~U_LinkedList() { DeleteAllLinks(); }

void U_LinkedList::CreateAndAddLinkAtStart(void* inObject)
{
    U_LinkedList_Link* newLinkPtr = new (std::nothrow) U_LinkedList_Link{nullptr, fFirst, inObject};
    if (newLinkPtr == nullptr)
        U_Assert_MemFailure("newLinkPtr", "U_LinkedList", 52);
    // On an empty list the new link is also the last, so fFirst and fLast both point at it.
    if (fFirst != nullptr)
        fFirst->prev = newLinkPtr;
    else
        fLast = newLinkPtr;
    fFirst = newLinkPtr;
    ++fNumLinks;
}

void U_LinkedList::CreateAndAddLink(void* inObject)
{
    U_LinkedList_Link* newLinkPtr = new (std::nothrow) U_LinkedList_Link{fLast, nullptr, inObject};
    if (newLinkPtr == nullptr)
        U_Assert_MemFailure("newLinkPtr", "U_LinkedList", 101);
    if (fLast != nullptr)
        fLast->next = newLinkPtr;
    else
        fFirst = newLinkPtr;
    fLast = newLinkPtr;
    ++fNumLinks;
}

// Walks n links from the head. An index out of range gives NULL, as does a stored NULL object, so
// the two cannot be told apart.
void* U_LinkedList::GetNthLinkObject(int32_t n) const
{
    if (n < 0 || n >= fNumLinks)
        return nullptr;
    U_LinkedList_Link* link = fFirst;
    for (int32_t i = 0; i < n && link != nullptr; ++i)
        link = link->next;
    return link != nullptr ? link->object : nullptr;
}

// Assumes the link is in this list. Its neighbours are joined, or fFirst or fLast is moved when it
// sits at an end.
int32_t U_LinkedList::DeleteLink(U_LinkedList_Link* inLink)
{
    if (inLink == nullptr)
        return kU_LinkedList_Err_NoLink;
    if (inLink->prev != nullptr)
        inLink->prev->next = inLink->next;
    else
        fFirst = inLink->next;
    if (inLink->next != nullptr)
        inLink->next->prev = inLink->prev;
    else
        fLast = inLink->prev;
    delete inLink;
    --fNumLinks;
    return kU_LinkedList_Err_None;
}

int32_t U_LinkedList::DeleteLink(U_LinkedList_Link* inLink, U_LinkRef& inOutRef)
{
    if (inLink == nullptr)
        return kU_LinkedList_Err_NoLink;
    // Saved before the delete, which frees the link. When the first link is deleted prev is NULL,
    // so the iterator becomes fresh and its next step yields the new first link.
    U_LinkedList_Link* previous = inLink->prev;
    DeleteLink(inLink);
    inOutRef.link = previous;
    inOutRef.object = nullptr;
    return kU_LinkedList_Err_None;
}

// Removes only the first link holding inObject when it was added more than once.
int32_t U_LinkedList::FindAndDeleteLink(void* inObject)
{
    U_LinkedList_Link* link = FindLink(inObject);
    if (link == nullptr)
        return kU_LinkedList_Err_NotInList;
    return DeleteLink(link);
}

void* U_LinkedList::DeleteFirstLink()
{
    // NULL both when the list is empty and when the first link holds NULL; in the second case
    // nothing is deleted.
    if (fFirst == nullptr || fFirst->object == nullptr)
        return nullptr;
    void* object = fFirst->object;
    DeleteLink(FindLink(object));
    return object;
}

void U_LinkedList::DeleteAllLinks()
{
    U_LinkedList_Link* link = fFirst;
    while (link != nullptr) {
        U_LinkedList_Link* next = link->next;
        delete link;
        link = next;
    }
    fFirst = fLast = nullptr;
    fNumLinks = 0;
}

U_LinkedList_Link* U_LinkedList::FindLink(void* inObject) const
{
    for (U_LinkedList_Link* link = fFirst; link != nullptr; link = link->next)
        if (link->object == inObject)
            return link;
    return nullptr;
}

// The one list container: a doubly linked list of object pointers that owns its links but
// never the objects. Iteration is by count with a U_LinkRef.
#pragma once
#include <cstdint>

struct U_LinkedList_Link {
    U_LinkedList_Link* prev;
    U_LinkedList_Link* next;
    void* object;
};

struct U_LinkRef {
    U_LinkedList_Link* link = nullptr;
    void* object = nullptr;
};

enum U_LinkedList_Err : int32_t {
    kU_LinkedList_Err_None = 0,
    kU_LinkedList_Err_NotInList = -2,
    kU_LinkedList_Err_NoLink = -3,
};

class U_LinkedList {
public:
    U_LinkedList() = default;
    ~U_LinkedList();
    U_LinkedList(const U_LinkedList&) = delete;
    U_LinkedList& operator=(const U_LinkedList&) = delete;

    void CreateAndAddLinkAtStart(void* inObject);
    void CreateAndAddLink(void* inObject);
    int32_t GetNumLinks() const { return fNumLinks; }
    void* GetNthLinkObject(int32_t n) const;
    // Steps the iterator to the next link (the first when the iterator is fresh) and
    // returns its object. Loops call it at most GetNumLinks times.
    void* GetNextLinkObject(U_LinkRef& inOutRef) const
    {
        U_LinkedList_Link* next = inOutRef.link == nullptr ? fFirst : inOutRef.link->next;
        inOutRef.link = next;
        inOutRef.object = next != nullptr ? next->object : nullptr;
        return inOutRef.object;
    }
    int32_t DeleteLink(U_LinkedList_Link* inLink);
    // Deletes the link and steps the iterator back so that the next step yields the link
    // that followed the deleted one.
    int32_t DeleteLink(U_LinkedList_Link* inLink, U_LinkRef& inOutRef);
    int32_t FindAndDeleteLink(void* inObject);
    void* DeleteFirstLink();
    void DeleteAllLinks();

protected:
    U_LinkedList_Link* FindLink(void* inObject) const;

private:
    int32_t fNumLinks = 0;
    U_LinkedList_Link* fFirst = nullptr;
    U_LinkedList_Link* fLast = nullptr;
};

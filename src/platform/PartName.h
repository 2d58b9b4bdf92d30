#pragma once

namespace vm {

// The static names the rules reach the current table's parts by (`GameMaster::instance`,
// `ScoringMaster::instnace()`, `vm::DictMaster::instnace`…) are set and cleared only through a
// `PartName`: it names its part for as long as it lives and clears the name when it goes, if the
// name is still that part's. The rules table holds one beside every part it makes (made right
// after the part, so it goes just before it); a scene or a test that makes a part alone holds one
// too. No part names itself.
//
// A part whose name is not `instance` says so beside its class:
//   template <> struct vm::PartNameOf<SaveMaster> { static SaveMaster*& Slot() { return SaveMaster::instnace; } };
template <class T>
struct PartNameOf {
    static T*& Slot() { return T::instance; }
};

template <class T>
class PartName {
public:
    explicit PartName(T* part) : part_(part) { PartNameOf<T>::Slot() = part; }
    ~PartName() {
        if (PartNameOf<T>::Slot() == part_) PartNameOf<T>::Slot() = nullptr;
    }
    PartName(const PartName&) = delete;
    PartName& operator=(const PartName&) = delete;

private:
    T* part_;
};

}  // namespace vm

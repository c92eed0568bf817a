#include "scene/deformers/ElementListIterator.h"

void* TElementListIterator::Next() {
    if (restart_ != 0) {
        restart_ = 0;
        index_ = 1;
    } else if (index_ <= array_.Count()) {
        ++index_;
    }
    // Looked up by index, so a walk past the end stays past it.
    current_ = index_ <= array_.Count() ? const_cast<void*>(array_.At(index_)) : nullptr;
    return current_;
}

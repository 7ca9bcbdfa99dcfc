#include "installer/installer2/records/ElementsToInstall.h"

#include "utilities/ground/ThrowSupport.h"

ElementToInstall& ElementsToInstall::At(int index) {
    if (index < 0 || index >= GetCount()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return m_elements[static_cast<size_t>(index)];
}

const ElementToInstall& ElementsToInstall::At(int index) const { return const_cast<ElementsToInstall&>(*this).At(index); }

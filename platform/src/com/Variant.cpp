// Variants and safe arrays: clearing, copying, type changes and element access.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/com/WinOle.h"

namespace {

// Held before each array: the element type.
struct ArrayBlock {
    VARTYPE vt;
    SAFEARRAY array;  // cDims bounds follow it
};

size_t ElementSize(VARTYPE vt) {
    switch (vt) {
        case VT_I1: case VT_UI1: return 1;
        case VT_I2: case VT_UI2: case VT_BOOL: return 2;
        case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
        case VT_I8: case VT_UI8: case VT_R8: return 8;
        case VT_BSTR: return sizeof(BSTR);
        default: return 0;
    }
}

ArrayBlock* BlockOf(SAFEARRAY* psa) {
    return reinterpret_cast<ArrayBlock*>(reinterpret_cast<BYTE*>(psa) - offsetof(ArrayBlock, array));
}

size_t ElementCount(const SAFEARRAY* psa) {
    size_t count = 1;
    for (USHORT i = 0; i < psa->cDims; ++i) count *= psa->rgsabound[i].cElements;
    return count;
}

// The element's offset; false outside the bounds. rgsabound holds the
// rightmost dimension first, rgIndices the leftmost first.
bool ElementAt(const SAFEARRAY* psa, const LONG* indices, size_t& element) {
    element = 0;
    for (USHORT d = 0; d < psa->cDims; ++d) {
        const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - 1 - d];
        const LONG index = indices[d];
        if (index < bound.lLbound || static_cast<ULONG>(index - bound.lLbound) >= bound.cElements) return false;
        element = element * bound.cElements + static_cast<size_t>(index - bound.lLbound);
    }
    return true;
}

BSTR CopyBstr(BSTR text) {
    if (text == nullptr) return nullptr;
    std::u16string copy(text, SysStringLen(text));
    return SysAllocString(copy.c_str());
}

bool IsNumber(VARTYPE vt) {
    switch (vt) {
        case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_INT: case VT_UINT:
        case VT_I8: case VT_UI8: case VT_R4: case VT_R8: case VT_BOOL: case VT_ERROR: case VT_EMPTY:
            return true;
        default:
            return false;
    }
}

// A scalar's value, as integer when it is one.
struct Number {
    bool integral = true;
    bool negative = false;
    unsigned long long magnitude = 0;
    double real = 0;
};

Number NumberOf(const VARIANT& v) {
    Number n;
    auto fromSigned = [&](long long value) {
        n.negative = value < 0;
        n.magnitude = n.negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        n.real = static_cast<double>(value);
    };
    auto fromUnsigned = [&](unsigned long long value) {
        n.magnitude = value;
        n.real = static_cast<double>(value);
    };
    switch (v.vt) {
        case VT_I1: fromSigned(v.cVal); break;
        case VT_UI1: fromUnsigned(v.bVal); break;
        case VT_I2: fromSigned(v.iVal); break;
        case VT_UI2: fromUnsigned(v.uiVal); break;
        case VT_I4: case VT_INT: case VT_ERROR: fromSigned(v.lVal); break;
        case VT_UI4: case VT_UINT: fromUnsigned(v.ulVal); break;
        case VT_I8: fromSigned(v.llVal); break;
        case VT_UI8: fromUnsigned(v.ullVal); break;
        case VT_BOOL: fromSigned(v.boolVal != 0 ? -1 : 0); break;
        case VT_R4: n.integral = false; n.real = v.fltVal; break;
        case VT_R8: n.integral = false; n.real = v.dblVal; break;
        default: break;
    }
    return n;
}

// Text as a number: decimal integers, reals, "True" and "False";
// DISP_E_OVERFLOW for an integer past 64 bits, DISP_E_TYPEMISMATCH for no number.
HRESULT ParseNumber(BSTR text, Number& n) {
    std::string narrow;
    for (UINT i = 0, length = SysStringLen(text); i < length; ++i) {
        if (text[i] > 0x7F) return DISP_E_TYPEMISMATCH;
        narrow.push_back(static_cast<char>(text[i]));
    }
    size_t from = narrow.find_first_not_of(" \t\r\n");
    size_t to = narrow.find_last_not_of(" \t\r\n");
    if (from == std::string::npos) return DISP_E_TYPEMISMATCH;
    narrow = narrow.substr(from, to - from + 1);
    if (narrow == "True" || narrow == "true") {
        n = Number{true, true, 1, -1.0};
        return S_OK;
    }
    if (narrow == "False" || narrow == "false") {
        n = Number{};
        return S_OK;
    }
    const char* start = narrow.c_str();
    char* end = nullptr;
    const bool negative = start[0] == '-';
    errno = 0;
    const unsigned long long magnitude = std::strtoull(start + (negative || start[0] == '+' ? 1 : 0), &end, 10);
    const bool digits = std::isdigit(static_cast<unsigned char>(start[negative || start[0] == '+'])) != 0;
    if (*end == 0 && digits && errno == ERANGE) return DISP_E_OVERFLOW;
    if (*end == 0 && errno == 0 && digits) {
        n.integral = true;
        n.negative = negative && magnitude != 0;
        n.magnitude = magnitude;
        n.real = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
        return S_OK;
    }
    errno = 0;
    const double real = std::strtod(start, &end);
    if (*end != 0 || errno != 0 || !std::isfinite(real)) return DISP_E_TYPEMISMATCH;
    n.integral = false;
    n.real = real;
    return S_OK;
}

template <class T>
bool Fits(const Number& n, T& out) {
    if (!n.integral) {
        const double rounded = std::nearbyint(n.real);
        // max + 1 is a power of two, exact as a double even for 64 bits.
        if (!(rounded >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
              rounded < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
            return false;
        out = static_cast<T>(rounded);
        return true;
    }
    if (n.negative) {
        if (!std::numeric_limits<T>::is_signed) return false;
        if (n.magnitude > static_cast<unsigned long long>(std::numeric_limits<T>::max()) + 1ull) return false;
        out = static_cast<T>(0ll - static_cast<long long>(n.magnitude - 1) - 1);
        return true;
    }
    if (n.magnitude > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(n.magnitude);
    return true;
}

HRESULT FromNumber(const Number& n, VARTYPE vt, VARIANT& out) {
    VariantInit(&out);
    out.vt = vt;
    bool ok = true;
    switch (vt) {
        case VT_I1: ok = Fits(n, out.cVal); break;
        case VT_UI1: ok = Fits(n, out.bVal); break;
        case VT_I2: ok = Fits(n, out.iVal); break;
        case VT_UI2: ok = Fits(n, out.uiVal); break;
        case VT_I4: case VT_INT: ok = Fits(n, out.lVal); break;
        case VT_UI4: case VT_UINT: ok = Fits(n, out.ulVal); break;
        case VT_I8: ok = Fits(n, out.llVal); break;
        case VT_UI8: ok = Fits(n, out.ullVal); break;
        case VT_R4: out.fltVal = static_cast<float>(n.real); break;
        case VT_R8: out.dblVal = n.real; break;
        case VT_BOOL: out.boolVal = (n.integral ? n.magnitude != 0 : n.real != 0.0) ? VARIANT_TRUE : VARIANT_FALSE; break;
        default: return DISP_E_TYPEMISMATCH;
    }
    return ok ? S_OK : DISP_E_OVERFLOW;
}

std::u16string TextOf(const VARIANT& v, USHORT flags) {
    if (v.vt == VT_EMPTY) return std::u16string();
    if (v.vt == VT_BOOL) {
        if (flags & VARIANT_ALPHABOOL) return v.boolVal != 0 ? u"True" : u"False";
        return v.boolVal != 0 ? u"-1" : u"0";
    }
    const Number n = NumberOf(v);
    char text[64];
    if (n.integral) std::snprintf(text, sizeof text, "%s%llu", n.negative ? "-" : "", n.magnitude);
    else std::snprintf(text, sizeof text, v.vt == VT_R4 ? "%.7g" : "%.15g", n.real);
    return std::u16string(text, text + std::strlen(text));
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
    const size_t size = ElementSize(vt);
    if (size == 0 || cDims == 0 || cDims > 64 || rgsabound == nullptr) return nullptr;
    const size_t header = offsetof(ArrayBlock, array) + offsetof(SAFEARRAY, rgsabound) + cDims * sizeof(SAFEARRAYBOUND);
    auto* block = static_cast<ArrayBlock*>(CoTaskMemAlloc(header));
    if (block == nullptr) return nullptr;
    block->vt = vt;
    SAFEARRAY* psa = &block->array;
    psa->cDims = static_cast<USHORT>(cDims);
    psa->fFeatures = static_cast<USHORT>(FADF_HAVEVARTYPE | (vt == VT_BSTR ? FADF_BSTR : 0));
    psa->cbElements = static_cast<ULONG>(size);
    psa->cLocks = 0;
    // rgsabound as given: the caller lists the leftmost dimension first.
    for (UINT i = 0; i < cDims; ++i) psa->rgsabound[cDims - 1 - i] = rgsabound[i];
    const size_t count = ElementCount(psa);
    if (count != 0 && count > std::numeric_limits<size_t>::max() / size) {
        CoTaskMemFree(block);
        return nullptr;
    }
    psa->pvData = CoTaskMemAlloc(count * size);
    if (psa->pvData == nullptr) {
        CoTaskMemFree(block);
        return nullptr;
    }
    std::memset(psa->pvData, 0, count * size);
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
    SAFEARRAYBOUND bound{cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (psa == nullptr) return S_OK;
    if (psa->cLocks != 0) return DISP_E_ARRAYISLOCKED;
    if (BlockOf(psa)->vt == VT_BSTR) {
        auto* texts = static_cast<BSTR*>(psa->pvData);
        for (size_t i = 0, count = ElementCount(psa); i < count; ++i) SysFreeString(texts[i]);
    }
    CoTaskMemFree(psa->pvData);
    CoTaskMemFree(BlockOf(psa));
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa != nullptr ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa != nullptr ? psa->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
    if (psa == nullptr || pvt == nullptr) return E_INVALIDARG;
    *pvt = BlockOf(psa)->vt;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
    if (psa == nullptr || plLbound == nullptr) return E_INVALIDARG;
    if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
    if (psa == nullptr || plUbound == nullptr) return E_INVALIDARG;
    if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - nDim];
    *plUbound = static_cast<LONG>(bound.lLbound + static_cast<long long>(bound.cElements) - 1);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
    if (psa == nullptr || rgIndices == nullptr || pv == nullptr) return E_INVALIDARG;
    size_t element = 0;
    if (!ElementAt(psa, rgIndices, element)) return DISP_E_BADINDEX;
    const BYTE* at = static_cast<const BYTE*>(psa->pvData) + element * psa->cbElements;
    if (BlockOf(psa)->vt == VT_BSTR) {
        BSTR text = nullptr;
        std::memcpy(&text, at, sizeof text);
        BSTR copy = CopyBstr(text);
        if (text != nullptr && copy == nullptr) return E_OUTOFMEMORY;
        std::memcpy(pv, &copy, sizeof copy);
        return S_OK;
    }
    std::memcpy(pv, at, psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
    if (psa == nullptr || rgIndices == nullptr) return E_INVALIDARG;
    size_t element = 0;
    if (!ElementAt(psa, rgIndices, element)) return DISP_E_BADINDEX;
    BYTE* at = static_cast<BYTE*>(psa->pvData) + element * psa->cbElements;
    if (BlockOf(psa)->vt == VT_BSTR) {
        BSTR old = nullptr;
        std::memcpy(&old, at, sizeof old);
        BSTR copy = CopyBstr(static_cast<BSTR>(pv));
        if (pv != nullptr && copy == nullptr) return E_OUTOFMEMORY;
        SysFreeString(old);
        std::memcpy(at, &copy, sizeof copy);
        return S_OK;
    }
    if (pv == nullptr) return E_INVALIDARG;
    std::memcpy(at, pv, psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
    if (psa == nullptr || ppvData == nullptr) return E_INVALIDARG;
    ++psa->cLocks;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) {
    if (psa == nullptr) return E_INVALIDARG;
    if (psa->cLocks == 0) return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
    if (ppsaOut == nullptr) return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (psa == nullptr) return S_OK;
    std::vector<SAFEARRAYBOUND> bounds(psa->cDims);
    for (USHORT i = 0; i < psa->cDims; ++i) bounds[i] = psa->rgsabound[psa->cDims - 1 - i];
    const VARTYPE vt = BlockOf(psa)->vt;
    SAFEARRAY* copy = SafeArrayCreate(vt, psa->cDims, bounds.data());
    if (copy == nullptr) return E_OUTOFMEMORY;
    const size_t count = ElementCount(psa);
    if (vt == VT_BSTR) {
        auto* from = static_cast<BSTR*>(psa->pvData);
        auto* to = static_cast<BSTR*>(copy->pvData);
        for (size_t i = 0; i < count; ++i) {
            to[i] = CopyBstr(from[i]);
            if (from[i] != nullptr && to[i] == nullptr) {
                SafeArrayDestroy(copy);
                return E_OUTOFMEMORY;
            }
        }
    } else if (count != 0) {
        std::memcpy(copy->pvData, psa->pvData, count * psa->cbElements);
    }
    *ppsaOut = copy;
    return S_OK;
}

HRESULT VariantClear(VARIANT* pvarg) {
    if (pvarg == nullptr) return E_INVALIDARG;
    if (pvarg->vt & VT_ARRAY) {
        if ((pvarg->vt & VT_BYREF) == 0) {
            HRESULT hr = SafeArrayDestroy(pvarg->parray);
            if (FAILED(hr)) return hr;
        }
        VariantInit(pvarg);
        return S_OK;
    }
    switch (pvarg->vt) {
        case VT_BSTR:
            SysFreeString(pvarg->bstrVal);
            break;
        case VT_DISPATCH:
            if (pvarg->pdispVal != nullptr) pvarg->pdispVal->Release();
            break;
        case VT_UNKNOWN:
            if (pvarg->punkVal != nullptr) pvarg->punkVal->Release();
            break;
        case VT_NULL:
        case VT_BYREF | VT_VARIANT:
            break;
        default:
            if (!IsNumber(pvarg->vt)) return E_INVALIDARG;
            break;
    }
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
    if (pvargDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
    if (pvargDest == pvargSrc) return S_OK;
    VARIANT copy = *pvargSrc;
    if ((pvargSrc->vt & VT_ARRAY) && (pvargSrc->vt & VT_BYREF) == 0) {
        HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray);
        if (FAILED(hr)) return hr;
    } else if (pvargSrc->vt == VT_BSTR) {
        copy.bstrVal = CopyBstr(pvargSrc->bstrVal);
        if (pvargSrc->bstrVal != nullptr && copy.bstrVal == nullptr) return E_OUTOFMEMORY;
    } else if (pvargSrc->vt == VT_DISPATCH || pvargSrc->vt == VT_UNKNOWN) {
        if (pvargSrc->punkVal != nullptr) pvargSrc->punkVal->AddRef();
    }
    HRESULT hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt) {
    if (pvargDest == nullptr || pvarSrc == nullptr) return E_INVALIDARG;
    VARIANT result;
    VariantInit(&result);
    if (pvarSrc->vt == vt) {
        HRESULT hr = VariantCopy(&result, pvarSrc);
        if (FAILED(hr)) return hr;
    } else if (vt == VT_EMPTY) {
        // stays empty
    } else if (vt == VT_BSTR) {
        if (!IsNumber(pvarSrc->vt)) return DISP_E_TYPEMISMATCH;
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocString(TextOf(*pvarSrc, wFlags).c_str());
        if (result.bstrVal == nullptr) return E_OUTOFMEMORY;
    } else if (pvarSrc->vt == VT_BSTR) {
        Number n;
        if (pvarSrc->bstrVal == nullptr) return DISP_E_TYPEMISMATCH;
        HRESULT hr = ParseNumber(pvarSrc->bstrVal, n);
        if (FAILED(hr)) return hr;
        hr = FromNumber(n, vt, result);
        if (FAILED(hr)) return hr;
    } else if (IsNumber(pvarSrc->vt)) {
        HRESULT hr = FromNumber(NumberOf(*pvarSrc), vt, result);
        if (FAILED(hr)) return hr;
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    if (pvargDest == pvarSrc || pvargDest->vt != VT_EMPTY) {
        HRESULT hr = VariantClear(pvargDest);
        if (FAILED(hr)) {
            VariantClear(&result);
            return hr;
        }
    }
    *pvargDest = result;
    return S_OK;
}

// The drag data object's single format and its enumerator over the offered-formats list.
#include "TextEditorDataObject.h"

#include <cstring>
#include <new>
#include <stdexcept>

// Answers a drop target's requests from one process-wide list of offered formats.
// MatchOfferedFormat turns a request into a position in that list, and GetData and QueryGetData
// turn the position into a result code; GetData then has CreateHGlobal copy the text into a block
// that the receiver owns. The enumerator holds just an index into the same list, so while the list
// is empty no request matches and Next yields nothing.
int32_t MatchOfferedFormat(const TFormatEtc& AFormatEtc) {
  const auto& formats = OfferedFormats();
  for (size_t i = 0; i < formats.size(); ++i) {
    const TFormatEtc& f = formats[i];
    if (f.cfFormat == AFormatEtc.cfFormat && (f.tymed & AFormatEtc.tymed) != 0 && f.dwAspect == AFormatEtc.dwAspect &&
        f.lindex == AFormatEtc.lindex)
      return static_cast<int32_t>(i);
  }
  return -1;
}

HRESULT TTextEditorDataObject::CreateHGlobal(const void* AData, uint64_t ALen, uint32_t, THGlobal& AHGlobal) {
  AHGlobal.reset();
  // The block is handed over as the last step, after the copy, so a failed allocation (bad_alloc)
  // or a length beyond the vector's limit (length_error) leaves AHGlobal null, which the return
  // line reports.
  try {
    if (ALen > SIZE_MAX) return E_OUTOFMEMORY;
    auto block = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(ALen));
    if (ALen) std::memcpy(block->data(), AData, static_cast<size_t>(ALen));
    AHGlobal = std::move(block);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return AHGlobal ? S_OK : E_OUTOFMEMORY;
}

HRESULT TTextEditorDataObject::GetData(const TFormatEtc& AFormatEtcIn, TStgMedium& AMedium) const {
  AMedium = TStgMedium();
  // Just entry 0 is rendered, as Unicode text; a format added to the list needs its own branch
  // here.
  if (MatchOfferedFormat(AFormatEtcIn) != 0) return DV_E_FORMATETC;
  // For "abc" the block takes 2 * 3 + 2 = 8 bytes.
  AMedium.tymed = TYMED_HGLOBAL;
  // The text's code units and one zero code unit.
  const HRESULT r = CreateHGlobal(FBuffer.c_str(), 2 * static_cast<uint64_t>(FBuffer.size()) + 2, GMEM_MOVEABLE,
                                  AMedium.hGlobal);
  if (r != S_OK) AMedium = TStgMedium();
  return r;
}

HRESULT TTextEditorDataObject::QueryGetData(const TFormatEtc& AFormatEtc) const {
  return MatchOfferedFormat(AFormatEtc) >= 0 ? S_OK : S_FALSE;
}

HRESULT TTextEditorDataObject::GetCanonicalFormatEtc(const TFormatEtc& AFormatEtc, TFormatEtc& AFormatEtcOut) const {
  AFormatEtcOut = AFormatEtc;
  AFormatEtcOut.ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT TTextEditorDataObject::EnumFormatEtc(uint32_t ADirection,
                                             std::shared_ptr<TEnumFormatEtc>& AEnumFormatEtc) const {
  AEnumFormatEtc.reset();
  if (ADirection != DATADIR_GET) return E_NOTIMPL;
  AEnumFormatEtc = std::make_shared<TEnumFormatEtc>(0);
  return S_OK;
}

HRESULT TTextEditorDataObject::TEnumFormatEtc::Next(int32_t ACelt, std::vector<TFormatEtc>& AElt,
                                                    int32_t* APceltFetched) {
  if (ACelt <= 0 || (ACelt > 1 && !APceltFetched)) return E_INVALIDARG;
  const auto& formats = OfferedFormats();
  AElt.clear();
  // With one format listed, Next(2) from the start copies one entry, sets the count to 1 and
  // returns S_FALSE.
  while (static_cast<int32_t>(AElt.size()) < ACelt && FIndex < static_cast<int32_t>(formats.size()))
    AElt.push_back(formats[FIndex++]);
  if (APceltFetched) *APceltFetched = static_cast<int32_t>(AElt.size());
  return static_cast<int32_t>(AElt.size()) == ACelt ? S_OK : S_FALSE;
}

HRESULT TTextEditorDataObject::TEnumFormatEtc::Skip(int32_t ACelt) {
  // The sum is taken in 64 bits so that a huge count cannot overflow; a refused skip leaves FIndex
  // where it was.
  if (ACelt < 0 || static_cast<int64_t>(FIndex) + ACelt > static_cast<int64_t>(OfferedFormats().size())) return S_FALSE;
  FIndex += ACelt;
  return S_OK;
}

HRESULT TTextEditorDataObject::TEnumFormatEtc::Reset() {
  FIndex = 0;
  return S_OK;
}

HRESULT TTextEditorDataObject::TEnumFormatEtc::Clone(std::shared_ptr<TEnumFormatEtc>& AEnum) const {
  AEnum.reset();
  try {
    AEnum = std::make_shared<TEnumFormatEtc>(FIndex);
  } catch (...) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

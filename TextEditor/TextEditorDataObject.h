// The editor's drag data object: the dragged text offered as Unicode text in a global-memory block, and the
// enumerator of its offered formats, with the result codes a drop target expects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QBString.h"
#include "TextEditorUnit.h"

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT DATA_S_SAMEFORMATETC = 0x00040130;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003u);

constexpr uint16_t CF_TEXT = 1;
constexpr uint32_t TYMED_ISTREAM = 4;
constexpr uint32_t DATADIR_GET = 1;
constexpr uint32_t DATADIR_SET = 2;
constexpr uint32_t GMEM_MOVEABLE = 2;

// A global-memory block; null is no block. The receiver of a medium owns it.
using THGlobal = std::shared_ptr<std::vector<uint8_t>>;

struct TStgMedium {
  uint32_t tymed = 0;
  THGlobal hGlobal;
  void* pUnkForRelease = nullptr;
};

class TTextEditorDataObject {
 public:
  class TEnumFormatEtc {
   public:
    explicit TEnumFormatEtc(int32_t AIndex = 0) : FIndex(AIndex) {}
    // AElt receives the copied entries; APceltFetched, when given, their number.
    HRESULT Next(int32_t ACelt, std::vector<TFormatEtc>& AElt, int32_t* APceltFetched);
    HRESULT Skip(int32_t ACelt);
    HRESULT Reset();
    HRESULT Clone(std::shared_ptr<TEnumFormatEtc>& AEnum) const;

   private:
    int32_t FIndex;
  };

  // ASelText is the source editor's selection at this moment; later edits do not reach the object.
  explicit TTextEditorDataObject(String ASelText) : FBuffer(std::move(ASelText)) {}
  const String& Buffer() const { return FBuffer; }

  HRESULT GetData(const TFormatEtc& AFormatEtcIn, TStgMedium& AMedium) const;
  HRESULT GetDataHere(const TFormatEtc&, TStgMedium&) const { return E_NOTIMPL; }
  HRESULT QueryGetData(const TFormatEtc& AFormatEtc) const;
  HRESULT GetCanonicalFormatEtc(const TFormatEtc& AFormatEtc, TFormatEtc& AFormatEtcOut) const;
  HRESULT SetData(const TFormatEtc&, const TStgMedium&, bool) { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(uint32_t ADirection, std::shared_ptr<TEnumFormatEtc>& AEnumFormatEtc) const;
  HRESULT DAdvise() { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise() { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(void*& AEnumAdvise) {
    AEnumAdvise = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

  // Copies ALen bytes of AData into a new block; E_OUTOFMEMORY (and a null block) when it cannot be had.
  static HRESULT CreateHGlobal(const void* AData, uint64_t ALen, uint32_t AFlags, THGlobal& AHGlobal);

 private:
  String FBuffer;
};

// The entry of the offered-formats list that the request matches (format, a common medium, aspect and index;
// the target device is not compared); -1 for none.
int32_t MatchOfferedFormat(const TFormatEtc& AFormatEtc);

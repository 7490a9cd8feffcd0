// Registration of the test value classes.
#include "TestValues.h"

#include "TextEncodings.h"

// Registering in one source file lets several tests include the header without repeating it.
QBO_REGISTER(TTestNumber, u"test number", 0, u"")
QBO_REGISTER(TTestText, u"test text", QBO_VALUE | QBO_ORDERED, u"tt, lg ,\tin")
QBO_REGISTER(TTestGrid, u"test grid", QBO_VALUE | QBO_ORDERED | QBO_PLANAR, u"grd")

TQBObjectPtr TTestText::LoadFromFile(const String& AFileName, const TEncoding* AEncoding, const String&) {
  // A null AEncoding means UTF-8; otherwise the caller's choice applies.
  return std::make_unique<TTestText>(ReadTextFile(AFileName, AEncoding ? AEncoding : TEncoding::UTF8()));
}

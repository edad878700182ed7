#pragma once
#include "base/Object.h"
#include "platform/DrawContext.h"
#include "platform/Window.h"

namespace lang {

// A device context: the platform's software drawing context, with the way it is given back.
// A plain CDC owns its context: a window's is released to the window, a memory one deleted.
class CDC : public Object {
 public:
  static const char* className() { return "CDC"; }

  CDC(plat::WindowHandle window, plat::DrawContext* dc);
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  plat::DrawContext* getSafeHDC() const { return m_hDC; }
  // The handle of dc, null for a null dc.
  static plat::DrawContext* getSafeHDC(const CDC* dc) { return dc ? dc->m_hDC : nullptr; }
  plat::WindowHandle getWindow() const { return m_hWnd; }
  void setFontSelected() { m_bFontSelected = true; }
  bool isFontSelected() const { return m_bFontSelected; }

  bool instanceOf(const char* name) const override;

 protected:
  CDC() = default;
  // Selects the stock font back when a font was selected; the derived kinds call it first.
  void deselectFont();

  plat::DrawContext* m_hDC = nullptr;
  plat::WindowHandle m_hWnd = 0;
  bool m_bFontSelected = false;
};

// The screen's context, for measuring text.
class CMainDC : public CDC {
 public:
  static const char* className() { return "CMainDC"; }
  CMainDC();
  bool instanceOf(const char* name) const override;
};

// The context of a window's paint message: only the area to be painted draws.
class CPaintDC : public CDC {
 public:
  static const char* className() { return "CPaintDC"; }
  explicit CPaintDC(plat::WindowHandle window);
  ~CPaintDC() override;
  const plat::PaintStruct& paintStruct() const { return m_ps; }
  bool instanceOf(const char* name) const override;

 private:
  plat::PaintStruct m_ps;
};

// A borrowed context (the erase message's): nothing is given back.
class CTempDC : public CDC {
 public:
  static const char* className() { return "CTempDC"; }
  explicit CTempDC(plat::DrawContext* dc);
  ~CTempDC() override;
  bool instanceOf(const char* name) const override;
};

}  // namespace lang

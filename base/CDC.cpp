/*
 * Pairs each way of getting a drawing context with its own way of giving it back. Derived
 * destructors run first and clear m_hDC, which makes the base destructor return at once instead of
 * giving the context back a second time.
 */
#include "base/CDC.h"

namespace lang {

CDC::CDC(plat::WindowHandle window, plat::DrawContext* dc) : m_hDC(dc), m_hWnd(window) {}

CDC::~CDC() {
  if (!m_hDC) return;
  // The stock font goes back in while the context is still valid.
  deselectFont();
  if (m_hWnd)
    plat::releaseDC(m_hWnd, m_hDC);
  else
    plat::deleteDC(m_hDC);
  m_hDC = nullptr;
}

void CDC::deselectFont() {
  if (m_hDC && m_bFontSelected) m_hDC->selectFont(nullptr);
  m_bFontSelected = false;
}

bool CDC::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

CMainDC::CMainDC() {
  // The screen's context of no window: it measures, and whatever is drawn on it is dropped.
  m_hDC = plat::getDC(0);
  // The fallback is a fresh memory context. m_hWnd stays 0, so the base destructor hands it to
  // deleteDC.
  if (!m_hDC) m_hDC = plat::DrawContext::createMemory().release();
}

bool CMainDC::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CDC::instanceOf(name);
}

CPaintDC::CPaintDC(plat::WindowHandle window) {
  m_hWnd = window;
  m_hDC = plat::beginPaint(window, m_ps);
}

CPaintDC::~CPaintDC() {
  if (!m_hDC) return;
  deselectFont();
  // A context from beginPaint must end with endPaint, not releaseDC.
  plat::endPaint(m_hWnd, m_ps);
  m_hDC = nullptr;
}

bool CPaintDC::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CDC::instanceOf(name);
}

CTempDC::CTempDC(plat::DrawContext* dc) { m_hDC = dc; }

CTempDC::~CTempDC() {
  deselectFont();
  m_hDC = nullptr;
}

bool CTempDC::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CDC::instanceOf(name);
}

}  // namespace lang

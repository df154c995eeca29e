// The window classes of the layer: the main window with its drawing surface, the forms, and the
// single-line rich-text field; and the helpers that set a control's widget from its record
// (widgets.cpp).
#pragma once

#include "platform/internal.h"

namespace platform::detail {

// The client area of the main window: shows the persistent picture and reports the mouse.
class SurfaceWidget : public QWidget {
 public:
  explicit SurfaceWidget(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
};

// The main window: its close box only tells the program.
class MainWindowWidget : public QMainWindow {
 public:
  MainWindowWidget();

 protected:
  void closeEvent(QCloseEvent* e) override;
};

// A form built at run time.
class FormWidget : public QWidget {
 public:
  FormWidget(QWidget* owner, bool popup);
  bool popup() const { return popup_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool popup_;
};

// The rich-text box; on one line it takes no line ends and centres its line vertically.
class RichField : public QTextEdit {
 public:
  explicit RichField(QWidget* parent) : QTextEdit(parent) {}
  void setSingleLine(bool on);
  // Lays the line out anew: a shown field does not centre new text by itself.
  void refreshLayout();

 protected:
  void insertFromMimeData(const QMimeData* source) override;
  void resizeEvent(QResizeEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  void centreLine();
  bool singleLine_ = true;
};

int ButtonOf(Qt::MouseButton b);
int ShiftOf(Qt::KeyboardModifiers m);

Qt::Alignment QtAlignment(Alignment a);
// The record's caption, colours, alignment and line mode applied to its widget.
void ApplyCaption(ControlRec* r);
void ApplyColours(ControlRec* r);
void ApplyAlignment(ControlRec* r);
void ConfigureMultiLine(ControlRec* r);
// The record's read-only and overwrite modes on the control's text widget.
void ApplyTextModes(ControlRec* r);
// A text box that becomes multi-line gets a widget of the other kind, with the same state.
void RemakeTextBox(ControlRec* r);
// The resolved font on the control's widget (and on a list view's column headers).
void ApplyFontToWidget(ControlRec* r, const ResolvedFont& f);
// A column at the end of a list view's widget: header in the control's code page, width in twips.
void AddListColumn(ControlRec* r, const std::string& header, int width, Alignment alignment);
// Brings a window to the front (the offscreen platform has no stacking to change).
void RaiseWindow(QWidget* w);
// The form on top of the others, brought to the front.
void ActivateTop();

}  // namespace platform::detail

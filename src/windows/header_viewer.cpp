/*
 * Builds a dialog holding one XML-highlighting editor in the system's fixed font, with numbered
 * margin lines and Windows line ends. Esc is routed through an event filter on the editor so that
 * the key closes the dialog.
 */
#include "windows/header_viewer.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "windows/modern_look.h"

namespace pellimore {

TfViewHeader::TfViewHeader(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fViewHeader"));
  setWindowTitle(tr("View Header"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  SynMemo1 = new QsciScintilla(this);
  SynMemo1->setObjectName(QStringLiteral("SynMemo1"));
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  auto* lexer = new QsciLexerXML(SynMemo1);
  lexer->setDefaultFont(font);
  lexer->setFont(font);
  SynMemo1->setLexer(lexer);
  SynMemo1->setUtf8(true);

  QFont marginFont = font;
  marginFont.setPointSize(8);
  SynMemo1->setMarginsFont(marginFont);
  SynMemo1->setMarginType(0, QsciScintilla::NumberMargin);
  SynMemo1->setMarginLineNumbers(0, true);
  // The margin is sized to the width of five digits in the 8-point margin font.
  SynMemo1->setMarginWidth(0, QStringLiteral("00000"));
  SynMemo1->setEolMode(QsciScintilla::EolWindows);
  layout->addWidget(SynMemo1);
  SynMemo1->installEventFilter(this);

  if (IsModernWindows()) {
    Tint(this);
    TintContainers(this);
  }
  resize(700, 521);
}

bool TfViewHeader::eventFilter(QObject* watched, QEvent* event) {
  const bool escape = (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
  // Only a plain Esc is taken; with any modifier, the key goes on to the editor.
  if (!escape) return QDialog::eventFilter(watched, event);
  // Both the shortcut check and the key press are swallowed, so the editor never acts on Esc; only
  // the key press closes the dialog, so it closes once.
  if (event->type() == QEvent::KeyPress) reject();
  return true;
}

void TfViewHeader::setHeaderText(const QString& text) { SynMemo1->setText(text); }

QString TfViewHeader::headerText() const { return SynMemo1->text(); }

}  // namespace pellimore

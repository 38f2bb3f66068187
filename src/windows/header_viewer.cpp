#include "windows/header_viewer.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QVBoxLayout>

#include "windows/modern_look.h"

namespace pellimore {

TfViewHeader::TfViewHeader(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fViewHeader"));
  setWindowTitle(QStringLiteral("View Header"));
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
  SynMemo1->setMarginWidth(0, QStringLiteral("00000"));
  SynMemo1->setEolMode(QsciScintilla::EolWindows);
  layout->addWidget(SynMemo1);

  if (IsModernWindows()) {
    Tint(this);
    TintContainers(this);
  }
  resize(700, 521);
}

void TfViewHeader::setHeaderText(const QString& text) { SynMemo1->setText(text); }

QString TfViewHeader::headerText() const { return SynMemo1->text(); }

}  // namespace pellimore

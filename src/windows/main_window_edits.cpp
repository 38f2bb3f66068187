// Keeping the user's edits: the window title names the open book and marks changed fields, and
// an action that would drop them asks first.
#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "reading/book_loading.h"
#include "windows/body_page_widget.h"
#include "windows/description_page_widget.h"
#include "windows/main_window.h"
#include "windows/text_bridge.h"
#include "writing/save_pipeline.h"

namespace pellimore {

namespace {

// Any field that is not a QLineEdit is cast to QPlainTextEdit, so m_bookFields must hold only
// these two kinds of widget.
QString FieldText(const QWidget* field) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text();
  return static_cast<const QPlainTextEdit*>(field)->toPlainText();
}

}  // namespace

void TForm1::SetUpBookFields() {
  m_bookFields = m_descriptionPage->BookFields();
  // The annotation comes after the description page's fields. The texts are compared by index, so
  // this order must match the order used when they were remembered.
  m_bookFields.push_back(m_bodyPage->annotation());
  for (QWidget* field : m_bookFields) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
      connect(edit, &QLineEdit::textChanged, this, &TForm1::ShowWindowTitle);
    } else {
      connect(static_cast<QPlainTextEdit*>(field), &QPlainTextEdit::textChanged, this,
              &TForm1::ShowWindowTitle);
    }
  }
}

void TForm1::RememberBookFields() {
  m_bookFieldTexts.clear();
  // Takes a snapshot that BookFieldsChanged compares against; it is taken again after every open
  // and every successful save.
  for (const QWidget* field : m_bookFields) m_bookFieldTexts.push_back(FieldText(field));
  ShowWindowTitle();
}

bool TForm1::BookFieldsChanged() const {
  // With no open book, or with no snapshot that matches the current field list, nothing counts as
  // changed.
  if (m_workspace.header.CurrentFileName.Empty() || m_bookFieldTexts.size() != m_bookFields.size())
    return false;
  for (std::size_t i = 0; i < m_bookFields.size(); ++i) {
    if (FieldText(m_bookFields[i]) != m_bookFieldTexts[i]) return true;
  }
  return false;
}

QString TForm1::OpenBookName() const {
  const HeaderRecord& header = m_workspace.header;
  const FilePath& source = SourceFile(header);
  return source.Empty() ? QString() : QFileInfo(PathToQString(source)).fileName();
}

void TForm1::SetBaseTitle(const QString& title) {
  m_baseTitle = title;
  ShowWindowTitle();
}

void TForm1::ShowWindowTitle() {
  const QString book = OpenBookName();
  // "[*]" is the spot where Qt shows the modified mark from setWindowModified. It appears only
  // when a book is named, for example "book.fb2[*] — Pellimore".
  setWindowTitle(book.isEmpty() ? m_baseTitle : book + QStringLiteral("[*] \u2014 ") + m_baseTitle);
  setWindowModified(BookFieldsChanged());
}

bool TForm1::MayDropEdits() {
  // Returns true without asking when nothing has changed.
  if (!BookFieldsChanged()) return true;
  switch (m_dialogs.AskSaveChanges(tr("Save changes"), tr("Save changes to \"%1\"?").arg(OpenBookName()))) {
    case ModalDialogs::SaveChoice::Save:
      return SaveOpenBookForLeaving();
    case ModalDialogs::SaveChoice::Discard:
      return true;
    case ModalDialogs::SaveChoice::Cancel:
      break;
  }
  return false;
}

bool TForm1::SaveOpenBookForLeaving() {
  SaveResult result;
  RunCommand([&] { result = pellimore::SaveBook(m_workspace, m_saveSettings); });
  // Returns false when the save wrote nothing, so the caller keeps the book and its edits.
  if (result.writtenPath.Empty()) return false;
  RememberBookFields();
  return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing is refused when the user cancels or when the save they asked for fails.
  if (MayDropEdits()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace pellimore

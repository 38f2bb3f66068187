/*
 * Routes each modal question of the window layer through one object. Every public method first
 * calls Scripted: in scripted mode it records the question, pops the next queued Answer and opens
 * nothing. Otherwise it returns nothing, and a real QMessageBox or QFileDialog opens on m_parent.
 * An exhausted queue yields a default Answer that is neither accepted nor discarded and has an
 * empty path, so YesNo gives false, SaveChanges gives Cancel and the choosers give nullopt.
 */
#include "windows/modal_dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace pellimore {

ModalDialogs::ModalDialogs(QWidget* parent) : m_parent(parent) {}

std::optional<ModalDialogs::Answer> ModalDialogs::Scripted(Kind kind, const QString& title,
                                                           const QString& text) {
  // Outside scripted mode nothing is recorded.
  if (!m_scripted) return std::nullopt;
  m_asked.push_back({kind, title, text});
  // A question with no queued answer gets the default Answer, which reads as cancelled.
  if (m_answers.empty()) return Answer{};
  Answer answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

void ModalDialogs::ShowMessage(const QString& title, const QString& text) {
  // Any scripted answer, even the default one, holds a value, so the box never opens in scripted
  // mode.
  if (Scripted(Kind::Message, title, text)) return;
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_parent);
  box.exec();
}

bool ModalDialogs::AskYesNo(const QString& title, const QString& text) {
  if (auto answer = Scripted(Kind::YesNo, title, text)) return answer->accepted;
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
  return box.exec() == QMessageBox::Yes;
}

ModalDialogs::SaveChoice ModalDialogs::AskSaveChanges(const QString& title, const QString& text) {
  if (auto answer = Scripted(Kind::SaveChanges, title, text)) {
    // Accepted wins over discarded; neither flag gives Cancel.
    if (answer->accepted) return SaveChoice::Save;
    return answer->discarded ? SaveChoice::Discard : SaveChoice::Cancel;
  }
  QMessageBox box(QMessageBox::Question, title, text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
  // Enter picks Save.
  box.setDefaultButton(QMessageBox::Save);
  // Qt's own word for the button reads as "reject" in Russian; this one says what happens.
  box.button(QMessageBox::Discard)
      ->setText(QCoreApplication::translate("pellimore::ModalDialogs", "Discard"));
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::Discard;
    // Cancel, Escape and closing the box all give Cancel.
    default:
      return SaveChoice::Cancel;
  }
}

std::optional<QString> ModalDialogs::ChooseFolder(const QString& title, const QString& startFolder) {
  // The start folder is recorded as the question's text.
  if (auto answer = Scripted(Kind::Folder, title, startFolder)) {
    if (!answer->accepted) return std::nullopt;
    // An accepted scripted answer returns its path even when empty, while the real dialog below
    // turns an empty result into nullopt.
    return answer->path;
  }
  const QString folder = QFileDialog::getExistingDirectory(m_parent, title, startFolder);
  // The folder dialog returns an empty string when cancelled.
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

std::optional<QString> ModalDialogs::ChooseSaveFile(const QString& title, const QString& preset,
                                                    const QString& filter) {
  if (auto answer = Scripted(Kind::SaveFile, title, preset)) {
    if (!answer->accepted) return std::nullopt;
    return answer->path;
  }
  // No default suffix and no overwrite question: the name is taken exactly as typed.
  const QString path = QFileDialog::getSaveFileName(m_parent, title, preset, filter, nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> ModalDialogs::ChooseOpenFile(const QString& title, const QString& filter) {
  // No preset exists here, so an empty text is recorded.
  if (auto answer = Scripted(Kind::OpenFile, title, QString())) {
    if (!answer->accepted) return std::nullopt;
    return answer->path;
  }
  const QString path = QFileDialog::getOpenFileName(m_parent, title, QString(), filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace pellimore

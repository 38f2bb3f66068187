#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "text/text_kinds.h"

class QLabel;
class QPushButton;

namespace pellimore {

// A picture's thumbnail within side x side pixels, decoded at that size where the format allows
// (JPEG scales while decoding); fullSize gets the picture's own size. Null when it cannot be read.
QImage CoverThumbnail(const QByteArray& bytes, int side, QSize* fullSize);

// The cover of the open book on the Description page: a thumbnail with its size in pixels and
// bytes, or "no cover". The picture is read and decoded on a worker only while the view is
// shown, so opening a book never waits for it.
class CoverView : public QWidget {
  Q_OBJECT

 public:
  explicit CoverView(QWidget* parent = nullptr);

  // The open book: its file, its archive (or empty) and its cover tag. The picture is looked for
  // when the view is next shown.
  void setBook(const FilePath& fileName, const FilePath& zipName, const HeaderText& coverTag,
               const CodePage& workingPage);
  // The decoded picture's bytes as the book holds them; empty when none.
  const QByteArray& pictureBytes() const { return m_bytes; }
  // Whether the picture of the current book has been looked for.
  bool loaded() const { return !m_stale && !m_loading; }

 signals:
  // "Save cover as..." was clicked.
  void saveRequested();
  // The picture of the current book was looked for (found or not).
  void loadFinished();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Loaded {
    QImage thumbnail;
    QSize size;
    QByteArray bytes;
    QString failure;
  };
  void Load();
  void Show(const Loaded& loaded);
  void ShowTexts();

  QLabel* m_picture = nullptr;
  QLabel* m_info = nullptr;
  QPushButton* m_save = nullptr;
  FilePath m_fileName, m_zipName;
  HeaderText m_coverTag;
  CodePage m_workingPage;  // the cover tag's
  QByteArray m_bytes;
  std::optional<Loaded> m_shown;  // the cover last shown
  bool m_stale = false;
  bool m_loading = false;
  int m_generation = 0;  // results of an earlier book are dropped
};

}  // namespace pellimore

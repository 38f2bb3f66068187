/*
 * Shows a thumbnail of the open book's cover picture with its pixel size and byte count, and
 * offers a button to save it. setBook records the book and cover tag, bumps a generation counter
 * and marks the view stale. A zero-delay timer then calls Load, but only while the view is
 * visible. Load reads the book and decodes the picture on a worker thread. A finished load from an
 * older generation is dropped, so a slow load never shows over a newer book.
 */
#include "windows/cover_view.h"

#include <QBuffer>
#include <QEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "reading/book_loading.h"
#include "reading/cover.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

constexpr int kThumbnailSide = 72;

QString ByteSize(qsizetype bytes) {
  // Sizes under 10 KiB show in bytes; larger ones show in KB rounded to nearest. For example,
  // 10751 gives (10751+512)/1024 = 10 KB, and 10752 gives 11.
  if (bytes < 10 * 1024) return QObject::tr("%1 bytes").arg(bytes);
  return QObject::tr("%1 KB").arg((bytes + 512) / 1024);
}

}  // namespace

QImage CoverThumbnail(const QByteArray& bytes, int side, QSize* fullSize) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (fullSize) *fullSize = size;
  // Setting a scaled size lets the decoder shrink while reading: a 600×900 picture with a side of
  // 72 is read as 48×72. Pictures within the side are read at full size.
  if (size.isValid() && (size.width() > side || size.height() > side))
    reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
  QImage image = reader.read();
  // If the header gave no size, no scaled size was set, so the decoded image is full size and
  // gives the real dimensions.
  if (!image.isNull() && fullSize && !size.isValid()) *fullSize = image.size();
  if (image.width() > side || image.height() > side)
    image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return image;
}

CoverView::CoverView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CoverView"));
  m_picture = new QLabel(this);
  m_picture->setObjectName(QStringLiteral("CoverPicture"));
  m_picture->setFixedSize(kThumbnailSide, kThumbnailSide);
  m_picture->setAlignment(Qt::AlignCenter);
  m_picture->setWordWrap(true);
  m_picture->setFrameShape(QFrame::StyledPanel);
  m_info = new QLabel(this);
  m_info->setObjectName(QStringLiteral("CoverInfo"));
  m_info->setTextFormat(Qt::PlainText);
  m_info->setWordWrap(true);
  m_save = new QPushButton(this);
  m_save->setObjectName(QStringLiteral("ButSaveCover"));
  m_save->setEnabled(false);
  m_save->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  ShowTexts();
  for (QWidget* named :
       {static_cast<QWidget*>(m_picture), static_cast<QWidget*>(m_info), static_cast<QWidget*>(m_save)})
    named->setProperty("notLocalised", true);  // translated through tr()

  auto* side = new QVBoxLayout;
  side->setSpacing(2);
  side->addWidget(m_info);
  side->addWidget(m_save);
  side->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(m_picture, 0, Qt::AlignTop);
  layout->addLayout(side, 1);
  connect(m_save, &QPushButton::clicked, this, &CoverView::saveRequested);
  Show({});
}

void CoverView::setBook(const FilePath& fileName, const FilePath& zipName, const HeaderText& coverTag,
                        const CodePage& workingPage) {
  // Repeated calls for the same book do nothing unless a load is still pending. A pending one is
  // reset, and its running load goes to waste.
  if (fileName == m_fileName && zipName == m_zipName && coverTag == m_coverTag && !m_stale) return;
  m_fileName = fileName;
  m_zipName = zipName;
  m_coverTag = coverTag;
  m_workingPage = workingPage;
  ++m_generation;
  m_stale = true;
  m_loading = false;
  m_bytes.clear();
  m_picture->clear();
  m_info->setText(QString());
  m_save->setEnabled(false);
  m_shown.reset();
  // After the command that opened the book has ended.
  if (isVisible()) QTimer::singleShot(0, this, &CoverView::Load);
}

void CoverView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A book set while the view was hidden loads the next time it is shown.
  if (m_stale && !m_loading) QTimer::singleShot(0, this, &CoverView::Load);
}

void CoverView::Load() {
  // Guards the deferred calls. If the view is hidden, stale stays set so that showEvent can load
  // later.
  if (!m_stale || m_loading || !isVisible()) return;
  m_stale = false;
  const std::string id = CoverPictureId(m_coverTag);
  // No file or no cover tag shows an empty result: "no cover" and no failure text.
  if (m_fileName.Empty() || id.empty()) {
    Show({});
    return;
  }
  m_loading = true;
  // The worker gets only copies (this record, the id and the shown id) and never touches members.
  HeaderRecord book;
  book.CurrentFileName = m_fileName;
  book.CurrentZipName = m_zipName;
  const int generation = m_generation;
  auto* watcher = new QFutureWatcher<Loaded>(this);
  connect(watcher, &QFutureWatcher<Loaded>::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    // An old result is dropped without touching m_loading, which setBook has already reset.
    if (generation != m_generation) return;
    m_loading = false;
    Show(watcher->result());
  });
  const QString shownId = WorkingToQString(m_workingPage, id);
  watcher->setFuture(QtConcurrent::run([book, id, shownId] {
    Loaded loaded;
    try {
      const std::optional<CoverPicture> cover = FindCoverPicture(ReloadCurrentBookBytes(book), id);
      if (!cover) {
        loaded.failure = QObject::tr("no cover picture \"%1\" in the book").arg(shownId);
        return loaded;
      }
      loaded.bytes = QByteArray(cover->data.data(), static_cast<qsizetype>(cover->data.size()));
      loaded.thumbnail = CoverThumbnail(loaded.bytes, kThumbnailSide, &loaded.size);
      if (loaded.thumbnail.isNull()) loaded.failure = QObject::tr("the cover picture cannot be read");
    } catch (const std::exception& failure) {
      loaded.failure = MessageToQString(MessageOf(failure));
    }
    return loaded;
  }));
}

void CoverView::Show(const Loaded& loaded) {
  m_bytes = loaded.bytes;
  m_save->setEnabled(!m_bytes.isEmpty());
  m_shown = loaded;
  if (loaded.thumbnail.isNull()) {
    m_picture->clear();
  } else {
    m_picture->setPixmap(QPixmap::fromImage(loaded.thumbnail));
  }
  ShowTexts();
  emit loadFinished();
}

// The texts are rebuilt from m_shown on every language change rather than stored translated.
void CoverView::ShowTexts() {
  m_save->setText(tr("Save cover as..."));
  if (!m_shown) return;
  if (m_shown->thumbnail.isNull()) {
    m_picture->setText(tr("no cover"));
    m_info->setText(m_shown->failure);
  } else {
    m_info->setText(tr("%1 × %2 px, %3")
                        .arg(m_shown->size.width())
                        .arg(m_shown->size.height())
                        .arg(ByteSize(m_shown->bytes.size())));
  }
}

void CoverView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ShowTexts();
}

}  // namespace pellimore

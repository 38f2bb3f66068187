#pragma once

class QLineEdit;
class QString;
class QWidget;

namespace pellimore {

// The width a line edit needs to show text whole, in the edit's own font and style.
int LineEditWidthFor(const QLineEdit& edit, const QString& text);

// Gives the header fields under page the minimum widths that show what they usually hold: an
// identifier of 36 characters, a list of several genres, a date text, a date. Run again after
// the fields' font changes.
void FitFieldsToUsualContent(QWidget* page);

}  // namespace pellimore

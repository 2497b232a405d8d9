#pragma once

#include "platform/valuerefusal.h"

#include <QString>

class QWidget;

// The columns a window's own statements write (not its datasets' Posts),
// named as the clerk knows them: a code the schema finds in no register
// (platform/valuerefusal.h) is told under the caption of the field he typed
// or read it in, or, where no field shows it (a code the login or the
// parameters hand), under words of the window's own. A press of a window
// (TfrmModelo::onClick) puts its names in scope while its statements run.
namespace namedcolumns {

// "vale.codfunc" named by the caption of `field`, read when a refusal names it.
void nameColumn(QWidget *window, const QString &tableColumn, QWidget *field);
// "contaspagar.codbanco" named by `words`: a code the clerk typed (`typed`),
// whose field's caption reads as a sentence, or one no field of his holds.
void nameColumn(QWidget *window, const QString &tableColumn, const QString &words, bool typed);

// How `window` shows the column: the field or words it was named by, else
// the window's own field named after the column ("edtCodfunc" for codfunc),
// else what the column's code names ("Cliente", "Caixa ou banco"), as a code
// the clerk did not type; an empty caption when none of these.
platform::ColumnShown columnCaption(const QWidget *window, const QString &table, const QString &column);

// The same, as the finder a press puts in scope (platform::CaptionsWhileWriting):
// `window` is a QWidget.
platform::ColumnShown captionDuringPress(const void *window, const QString &table, const QString &column);

} // namespace namedcolumns

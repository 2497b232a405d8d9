#pragma once

#include "platform/data/datasetmodel.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace platform {
class Query;
}

// An order's payment parts (the work rows of cadformapag) as the order's
// installments dialog and the cash desk's split show them: the grid's
// columns, the species box and the three totals under the grid.
namespace paymentparts {

QList<platform::GridColumn> columns();

// Reads the species again into the box, keeping the one chosen.
void fillSpecies(QComboBox *box, platform::Query *species);

// The totals' labels (sum, count, balance) bound to the totals dataset's
// soma, quantidade and saldo, right-aligned in a frame.
void totalsLabels(QLabel *sum, QLabel *count, QLabel *balance);

// The entry fields are yellow while they have the focus, white otherwise.
void paintFocus(QWidget *field, bool focused);

// A document field's text, "0" when left empty.
QString textOrZero(const QLineEdit *field);

// What a part's document fields take: no more than the part's row
// (cadformapag) and the receivable title it becomes (contasreceber) both
// hold, the narrower of the two: the document and the authorisation 20, the
// cheque's number 15 and its bank 5 (the title's).
enum class DocumentField { Document, Authorisation, Cheque, Bank };
void fitDocumentField(QLineEdit *field, DocumentField kind);

} // namespace paymentparts

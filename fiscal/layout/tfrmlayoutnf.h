#pragma once

#include "app/tfrmmodelo.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class Query;
}

// The register of the pre-printed invoice forms' layouts: where each field of
// an invoice prints (line, column, width), the page's size and how many items
// a form holds. The row shown is always being edited; "Sair" saves it (and
// asks before giving up one that cannot be saved), and another layout or
// "Novo" is taken only once it is saved.
class TfrmLayoutNF : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmLayoutNF(QWidget *owner = nullptr);

    platform::Query *qryLayout = nullptr;
    QLabel *lblCodLayout = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *cbxLayouts = nullptr;
    QTabWidget *pgcLayout = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSair = nullptr;

    // The edit of a column ("LinNome"); the house number's second pair on
    // the last tab is "LinNumero2"/"ColNumero2".
    QLineEdit *edit(const QString &name) const { return m_edits.value(name); }

    void btnNovoClick();
    void btnSairClick();
    void cbxLayoutsChange(int index);

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void openLayouts();
    void fillList();
    void editCurrent();

    QHash<QString, QLineEdit *> m_edits;
    bool m_filling = false;
};

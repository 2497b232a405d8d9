#pragma once

#include "platform/application.h"
#include "app/maskedtext.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class Query;
}

// The company register: the identification row of the own company (legal
// data, address, two partners and the accountant). A plain window, not a
// base window: no function keys; Esc leaves it and Enter moves to the next
// control. It edits the first company row, or inserts it when there is none.
class TfrmCadastroEmpresa : public QDialog, public platform::KeyPreviewWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroEmpresa(QWidget *owner = nullptr);

    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtCnpj = nullptr;
    QLineEdit *edtCpfSocio1 = nullptr;
    QLineEdit *edtCpfSocio2 = nullptr;
    QLineEdit *edtCpfContador = nullptr;

    platform::Query *tblEmpresa = nullptr;
    platform::Query *qryEmpresa = nullptr;

    // The data fields, in the order of the pages.
    QList<QLineEdit *> dataFields() const { return m_fields; }
    // The field bound to a column of cadempresa.
    QLineEdit *fieldOf(const QString &column) const;

    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void edtCnpjExit();
    void edtCpfExit(QLineEdit *edit);
    void checkDocument(QLineEdit *edit, DocumentState (*stateOf)(const QString &),
                       const QString &incomplete, const QString &wrong);

protected:
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void layoutControls();
    void connectControls();
    void FormCreate();
    void setEditing(bool editing);

    QList<QLineEdit *> m_fields;
    QList<QWidget *> m_pages;
    bool m_inExit = false;
    // The wrong number each field was warned about: told once, it may be kept.
    QHash<QLineEdit *, QString> m_warned;
};

#pragma once

#include "app/tfrmmodelo.h"

#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace platform {
class Query;
}

// The rights of one profile, one check box per right on six pages; opened by
// the profiles register for its current profile.
class TfrmDetPerfil : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmDetPerfil(QWidget *owner = nullptr);

    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblPerfil = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::Query *qryPerfil = nullptr;

    // The check box of a rights column.
    QCheckBox *rightBox(const QString &column) const;

    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void createControls();
    void layoutControls();
    void connectControls();
    void FormCreate();
    void setEditing(bool editing);

    QList<QWidget *> m_pages;
};

#pragma once

#include "app/tfrmmodelo.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class Query;
}

// The company's parameters: the switches, margins and limits the manager
// changes. It edits the first parameters row, and the first company row
// alongside it.
class TfrmParametros : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmParametros(QWidget *owner = nullptr);

    platform::Query *qryParametros = nullptr;
    platform::Query *qryEmpresa = nullptr;

    QPushButton *sbConsultarDolar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnMassa = nullptr;
    QPushButton *btnCadSecao = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QWidget *tsParametrosGerais = nullptr;

    QLineEdit *dbedtVlOuroCompra = nullptr;
    QLineEdit *dbedtVlDolar = nullptr;
    QLineEdit *dbedtIndice = nullptr;
    QGroupBox *gbPercentuais = nullptr;
    QLineEdit *dbedtMgLucro = nullptr;
    QLineEdit *dbedtMgLucroBruto = nullptr;
    QLineEdit *dbedtMgLucroAcessorio = nullptr;
    QLineEdit *dbedtMarkupKit = nullptr;
    QLineEdit *dbedtMarkupForYou = nullptr;
    QLineEdit *dbedtMinLucroFolheado = nullptr;
    QLineEdit *dbedtMinLucroBruto = nullptr;
    QLineEdit *dbedtMinLucroAcessorio = nullptr;
    QLineEdit *dbedtMinLucroKIT = nullptr;
    QLineEdit *dbedtMinLucroForYou = nullptr;
    QLineEdit *dbedtVlVendaComsimidor = nullptr;
    QLineEdit *dbedtFotos = nullptr;
    QGroupBox *rgTipoPesqPedido = nullptr;
    QButtonGroup *grpTipoPesqPedido = nullptr;
    QGroupBox *rgVerEstoque = nullptr;
    QButtonGroup *grpVerEstoque = nullptr;
    QGroupBox *rgUsaLimCred = nullptr;
    QButtonGroup *grpUsaLimCred = nullptr;
    QList<QCheckBox *> switches; // one per S/N column, in the page's order

    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void btnMassaClick();
    void sbConsultarDolarClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void createControls();
    void layoutControls();
    void connectControls();
    void FormCreate();

    QLineEdit *numberEdit(const char *name, const char *column);
    QGroupBox *radioGroup(const char *name, const QString &caption, const char *column,
                          const QStringList &captions, const QStringList &values,
                          QButtonGroup *&group);
    // Browsing (Editar, Sair) or editing (Salvar, Cancelar).
    void setEditing(bool editing);
    void companyEdit();

    QWidget *m_page = nullptr;
};

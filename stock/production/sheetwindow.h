#pragma once

#include "app/tfrmmodelo.h"
#include "stock/production/productionrules.h"

class FieldSteps;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// A production sheet: "Novo" opens a sheet, the products made are typed with
// their quantities, and "Salvar" moves the stock by them and by what their
// bills of materials consume. One window per model; they differ in the model
// the save reads the bills in, the search and material windows they open and
// a few steps of the old one.
class SheetWindow : public TfrmModelo
{
    Q_OBJECT

public:
    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr; // kept hidden and disabled
    QPushButton *btnExcluir = nullptr; // kept hidden and disabled
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *SpeedButton3 = nullptr; // "Rel. de Produção"
    QLabel *lblProducao = nullptr;
    QLabel *lblDtProducao = nullptr;
    QLabel *lblUsuario = nullptr;
    QLineEdit *edtProducao = nullptr; // the outside production reference
    QLineEdit *edtCodProd = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtQt = nullptr;
    QPushButton *btnInserir = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QLabel *lblQtItens = nullptr;
    QLabel *lblQtTotal = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryTotais = nullptr;

    void btnNovoClick();
    void edtCodProdExit();
    void edtQtExit();
    void edtProducaoExit();
    void btnInserirClick();
    void ExcluirItem1Click();
    void btnCancelarClick();
    void btnSalvarClick();
    void SpeedButton3Click();
    void btnSairClick();

    // The sheet in hand (0: none since the window opened).
    qint64 sheet() const { return m_sheet; }

protected:
    struct Setup
    {
        const char *objectName;
        QString caption;
        production::Model model;
        QStringView search;       // the product search
        QStringView materials;    // the material control window
        bool oldSteps = false;    // exits of quantity and outside code, "Excluir Item"
    };
    SheetWindow(QWidget *owner, const Setup &setup);

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setOpen(bool open);
    void readLines();
    void warn(const QString &text);

    Setup m_setup;
    FieldSteps *m_steps = nullptr;
    qint64 m_sheet = 0;
    qint64 m_product = 0; // the finished product the code box found
    bool m_open = false;
};

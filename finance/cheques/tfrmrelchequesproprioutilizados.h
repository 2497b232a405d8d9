/*
 * Declares a form on top of TfrmModelo whose filter controls, buttons, grid and queries are public
 * pointers, while the methods that create, place and connect them stay private.
 */
#pragma once

#include "app/tfrmmodelo.h"

// Forward declarations are enough for pointer members; code that calls into these controls must
// include their own headers.
class DropDownLookup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace platform {
class DateEdit;
}

// The own-cheque leaves already used, by payment date, bank and payee;
// listed and printed.
class TfrmRelChequesProprioUtilizados : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRelChequesProprioUtilizados(QWidget *owner = nullptr);

    // The pointers are null until assigned, so no handler may use them before that.
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    DropDownLookup *DBLookupComboBox1 = nullptr;
    QLabel *lblBanco = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    DropDownLookup *DBLookupComboBox2 = nullptr;
    QLabel *lblFavorecido = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryCheques = nullptr;
    platform::Query *qryBancos = nullptr;
    platform::Query *qryFavorecidos = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void filtersChanged();
};

#pragma once

#include "app/tfrmmodelo.h"

class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// The NCM list reached by F2 from every screen: the Mercosur common
// nomenclature codes by the beginning of their names.
class TfrmNomenclatura : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmNomenclatura(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryLista = nullptr;

    void Edit1Change();
    void SpeedButton1Click();

protected:
    void FormKeyDown(QKeyEvent *event) override;
};

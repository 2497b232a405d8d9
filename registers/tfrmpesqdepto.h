#pragma once

#include "app/searchdialog.h"

// The department search of the sections register: the pick goes into the
// register's department field.
class TfrmPesqDepto : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesqDepto(QWidget *owner = nullptr);
};

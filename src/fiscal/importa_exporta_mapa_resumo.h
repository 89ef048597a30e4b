#pragma once
// The diskette copy of the Mapa Resumo: the current company's sheets of a date range go into a new
// file "A:\Mapa_Resumo.mdb" (table Mapa_Resumo, sixteen columns), and the sheets of such a file
// come back into the station's database.
//
// The file is a database of its own, opened through a second connection of kind "ACCESS", so the
// copy works whatever kind the station's database is. The import is all or nothing: the file is
// checked whole first (its table and columns, the company of every row), then every sheet goes in
// under one transaction, and a sheet the database refuses undoes the whole import.

#include "records/cMapaResumo.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt::db {
class cConexao;
}

namespace kvt::fiscal {

// The diskette file.
inline const QString kArquivoMapaResumo = QStringLiteral("A:\\Mapa_Resumo.mdb");
// Its columns, in their order.
QStringList ColunasArquivoMapaResumo();

class importa_exporta_mapa_resumo : public QDialog {
    Q_OBJECT
public:
    explicit importa_exporta_mapa_resumo(QWidget* parent = nullptr);
    ~importa_exporta_mapa_resumo() override;

    QRadioButton* optExporta;
    QRadioButton* optImporta;
    QLineEdit* msk_data_inicial;
    QLineEdit* msk_data_final;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

    bool ValidaCampos();
    // Creates the empty table of the diskette file in the database file caminho; an error is
    // shown as its text and answers false.
    bool CriaTabela(const QString& caminho, const QString& nomeTabela);

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void msk_data_inicial_GotFocus();
    void msk_data_inicial_KeyPress(int& keyAscii);
    void msk_data_final_GotFocus();
    void msk_data_final_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();
    void Form_Unload(int& cancel);

private:
    void Exporta();
    void Importa();
    cMapaResumo& mapa();
    std::unique_ptr<cMapaResumo> mapa_;
};

}  // namespace kvt::fiscal

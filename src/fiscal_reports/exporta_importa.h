#pragma once
// A table of the database to and from an exchange file on a second drive: the rows of the chosen
// table that meet one condition go into a new file "<table>.MDB" (the table, its columns, its
// indexes and those rows), built on C: and moved to the drive's root; such a file's rows come back
// into the table of another installation. The same screen browses the table, narrowed to the rows
// that meet the condition.
//
// The exchange file is a database of its own, opened through a second connection of kind
// "ACCESS". The condition is never SQL text: the field comes from the catalog, the operator from
// the list, and the value is bound by the column's type.
//
// An import never writes the system's own tables (TabelaImportavel), and into a table of a
// company's rows it brings, and replaces, only the current company's rows.

#include "platform/db/conexao.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::fiscal_reports {

// The operator words of the list, in their order.
QStringList OperadoresExportaImporta();

// The condition of a table's rows: the WHERE text with one bound value, or why the value cannot
// stand for the field.
struct CondicaoTabela {
    QString sql;             // "... WHERE" text without the word, over quoted names
    kvt::db::Params params;
    bool valida = false;
};
// campo is the list entry ("Nome" or "[Nome do Produto]"), operador one of the list's words.
CondicaoTabela MontaCondicao(const kvt::db::CatalogTable& tabela, const QString& campo,
                             const QString& operador, const QString& valor, kvt::db::Engine engine);

class exporta_importa : public QDialog {
    Q_OBJECT
public:
    explicit exporta_importa(QWidget* parent = nullptr);
    ~exporta_importa() override;

    QGroupBox* frmTabela;
    QComboBox* cbo_tabela;
    QGroupBox* FrmSelecionar;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QComboBox* cboUnidadeSecundaria;
    QTableWidget* TDBGrid1;
    QPushButton* cmd_ok;
    QPushButton* cmd_exporta_dados;
    QPushButton* cmd_importa_dados;
    QPushButton* cmd_sair;

    bool ValidaCampos();
    // The grid reads the chosen table a page at a time, the next one as it is scrolled to its end.
    static constexpr int kLinhasPorPagina = 500;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void cbo_tabela_Click();
    void cbo_tabela_KeyPress(int& keyAscii);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_KeyPress(int& keyAscii);
    void TDBGrid1_KeyDown(int& keyCode, int shift);
    void cmd_ok_Click();
    void cmd_exporta_dados_Click();
    void cmd_importa_dados_Click();
    void cmd_sair_Click();

private:
    void CarregaTabelas();
    void CarregaCampos();
    void CarregaUnidades();
    bool SelecionaRegistros();
    // The grid's next page; false when the query fails.
    bool CarregaPagina();
    void MostraPagina(const kvt::db::Recordset& rs);
    // The chosen table's name as the system writes it (the file is named after it).
    QString NomeTabela() const;
    bool Condicao(CondicaoTabela& c, const QString& titulo);
    void ImportaDados();

    kvt::db::CatalogTable catalogo_;   // the chosen table
    QStringList nomesColunas_;          // its columns as the system writes them
    QString consultaGrade_;             // the grid's query, without its page
    kvt::db::Params parametrosGrade_;
    bool gradeCompleta_ = true;         // every row of the query is in the grid
};

}  // namespace kvt::fiscal_reports

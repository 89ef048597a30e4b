#pragma once
// Lookups by one condition (field, operator word, value) and the last condition of each lookup
// screen in `Configuracao_Pesquisa`; the generic lookup `super_consulta` over any table.
//
// A condition is SQL text with one bound parameter: the field is one of the table's real columns,
// the operator one of the seven words, and the value is read for the field's type and bound,
// never pasted into the text.
#include "platform/db/value.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::records { struct Tabela; }

// The operator words, in the order of the lists, and their SQL operators ("" for another word).
const QStringList& OperadoresPesquisa();
QString OperadorSql(const QString& palavra);
void CarregaOperadores(QComboBox* lista);

// Database type codes of the fields (the ADO data types the screens pass).
enum : int {
    adDouble = 5, adCurrency = 6, adDate = 7, adDateAccess = 8, adBoolean = 11, adInteger = 3, adDBDate = 133,
    adDBTime = 134, adDBTimeStamp = 135, adVarChar = 200, adVarWChar = 202, adLongVarWChar = 203,
};

struct CondicaoPesquisa {
    bool valida = false;
    QString sql;                // "[Campo] >= ?"
    kvt::db::Params parametros;
};

// The condition for a field of a given type code; invalid when the operator is not one of the
// words or the value does not read as the type. The field name must be a plain column name.
// With a table name the column is written qualified by it ("Tabela.[Campo]"), for joins.
CondicaoPesquisa MontaCondicaoPesquisa(const QString& campo, int tipo, const QString& operador,
                                       const QString& condicao, const QString& tabela = {});
// The same with the field looked up among the real columns of a declared table ("[Nome Fantasia]"
// or "Nome Fantasia"); invalid for a name that is not one of them. Qualified by the table's name
// when asked.
CondicaoPesquisa MontaCondicaoPesquisa(const kvt::records::Tabela& tabela, const QString& campo,
                                       const QString& operador, const QString& condicao, bool qualificada = false);
// The declared table of a name, or nullptr.
const kvt::records::Tabela* TabelaDeclarada(const QString& nome);

// Replaces the saved condition of a screen (its name cut to 40 characters).
bool GravaConfiguracaoPesquisa(const QString& programa, const QString& campo, const QString& operador,
                               const QString& condicao);
// True, with campo, operador and condicao in gString, when a condition is saved for the screen.
bool BuscaConfiguracaoPesquisa(const QString& programa);
// The saved condition of a screen, checked against the table as a typed one is; invalid when
// none is saved or it no longer fits the table.
CondicaoPesquisa CondicaoPesquisaSalva(const QString& programa, const kvt::records::Tabela& tabela);

// "Super Consulta": any table of the database by one condition.
class super_consulta : public QDialog {
    Q_OBJECT
public:
    explicit super_consulta(QWidget* parent = nullptr);
    QComboBox* cbo_tabela;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QTableWidget* grid_consulta;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void cbo_tabela_Click();
    void cbo_tabela_GotFocus();
    void cbo_tabela_KeyPress(int& keyAscii);
    void cbo_campo_GotFocus();
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_GotFocus();
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_KeyPress(int& keyAscii);
    void grid_consulta_KeyDown(int& keyCode, int shift);
    void grid_consulta_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    void mostra(const QString& sql, const kvt::db::Params& params);
    // Enter in a list: the list's choice is taken, then the focus goes on.
    void avanca(QComboBox* lista, QWidget* proximo);
    bool ativada_ = false;
    bool teclaDaGrade_ = false;
};

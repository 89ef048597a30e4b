#pragma once
// What the lookup screens (consulta_*) share: the frame "S&elecionar por..." with the field, the
// operator and the condition beside "&Ok" and "&Sair", over the grid; the checks of a condition
// before it is looked up; the condition a screen opens with; the grid's headings and its rows in
// the Brazilian forms.

#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include "shell/kvt_pesquisa.h"
#include "records/schema.h"

#include <QDialog>
#include <QSize>
#include <QString>
#include <Qt>
#include <functional>
#include <span>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::db {
class Recordset;
}

namespace kvt::shell {

struct ControlesPesquisa {
    QGroupBox* fra_selecao = nullptr;
    QComboBox* cbo_campo = nullptr;
    QComboBox* cbo_operador = nullptr;
    QLineEdit* txt_condicao = nullptr;
    QPushButton* cmd_ok = nullptr;
    QPushButton* cmd_sair = nullptr;
    QTableWidget* grade = nullptr;
    QHBoxLayout* selecao = nullptr;   // the frame's row, for what a screen adds to it
};
// The controls made on `tela` and laid out; the grid, named `nomeGrade`, is read-only, chooses
// whole rows one at a time and has no row numbers.
ControlesPesquisa MontaControlesPesquisa(QDialog* tela, const QString& nomeGrade, int largura, int altura);
// The same, given to the screen's members of those names and the grid to `grade`; answers the
// frame's row.
template <class Tela>
QHBoxLayout* MontaTelaPesquisa(Tela* tela, QTableWidget*& grade, const QString& nomeGrade, int largura, int altura)
{
    const ControlesPesquisa c = MontaControlesPesquisa(tela, nomeGrade, largura, altura);
    tela->fra_selecao = c.fra_selecao;
    tela->cbo_campo = c.cbo_campo;
    tela->cbo_operador = c.cbo_operador;
    tela->txt_condicao = c.txt_condicao;
    tela->cmd_ok = c.cmd_ok;
    tela->cmd_sair = c.cmd_sair;
    grade = c.grade;
    return c.selecao;
}
// The screen's keys: F11 acts as a click on `ok`, F6 on `sair`, the key taken; any other key is
// left alone.
void TeclaDaPesquisa(int& keyCode, QAbstractButton* ok, QAbstractButton* sair);

// True when the field, the operator and the condition are given; else the first one missing is
// told ("Informe o campo a ser testado." …, title "Atenção!") and gets the focus.
bool CondicaoPesquisaCompleta(QComboBox* campo, QComboBox* operador, QLineEdit* condicao);

// What a list does with a saved field or operator it does not hold.
enum class ItemAusente { UltimoDaLista, Nenhum };
// The condition a screen opens with: the last one saved for `programa` in Configuracao_Pesquisa,
// else the given one; chosen in the two lists (their texts compared without regard to case) and
// written in the condition.
void MostraCondicaoInicial(const QString& programa, QComboBox* campo, QComboBox* operador, QLineEdit* condicao,
                           const QString& campoPadrao, const QString& operadorPadrao, const QString& condicaoPadrao,
                           ItemAusente ausente);

struct ColunaGrade {
    const char* titulo;
    int largura;                      // twips
    Qt::Alignment alinhamento = {};   // none: the grid's own
};
// The headings and widths, no rows; with `alinhaTitulos` each heading aligned as its column. Headings
// already shown are kept with the widths the last fill gave their columns.
void MontaGradePesquisa(QTableWidget* grade, std::span<const ColunaGrade> colunas, bool alinhaTitulos = false);
// The grid, its headings set, filled with `linhas` rows of the given texts (row after row, a text
// for each column), each cell aligned as its column; each column as wide as `colunas` says or as
// its widest text (of the first and last rows and the longest of a long list) and its heading;
// the first row made current.
void EncheGradePesquisa(QTableWidget* grade, std::span<const ColunaGrade> colunas, int linhas, std::span<const QString> textos);
// The rows of a lookup, column by column as `tipos` read them (amounts "###,###,##0.00", dates
// dd/mm/yyyy, yes/no as True or False, the rest as text; empty for a null), filled as above.
void PreencheGradePesquisa(QTableWidget* grade, const kvt::db::Recordset& rs, std::span<const kvt::records::Tipo> tipos,
                           std::span<const ColunaGrade> colunas);

// A lookup screen as it is declared: what it looks in, how its grid shows the rows and what it
// answers. The base (TelaPesquisa) does the rest.
struct DefinicaoPesquisa {
    QString nome;                       // the screen's name (objectName)
    QString titulo;
    QString nomeGrade = QStringLiteral("grid_consulta");
    const kvt::records::Tabela* tabela = nullptr;   // the columns offered and checked in a condition
    bool colchetes = false;             // the field list names "[Numero da Ilha]" in brackets
    // Fields offered after the table's own, columns of a joined register (the customer's name) the
    // condition is checked against and qualified by.
    std::vector<QString> outrosCampos;
    const kvt::records::Tabela* outraTabela = nullptr;
    bool campoFixo = false;             // the field is always campoPadrao, its list and caption hidden
    QString rotuloCondicao;             // the condition's caption; empty: "Co&ndição"
    // The query up to its condition ("... WHERE Tabela.Empresa = ? AND "), the condition written
    // qualified by the table's name, and its order.
    QString sql;
    QString ordem;
    std::vector<ColunaGrade> colunas;
    std::vector<kvt::records::Tipo> tipos;   // how each column of the query is shown
    std::vector<int> resposta;          // the columns answered in gString, each followed by "|@|"
    int colunaMarca = 0;                // a row whose cell here is empty answers nothing
    // The key its last condition is saved under and offered at the next opening; empty: none.
    QString chaveCondicao;
    ItemAusente ausente = ItemAusente::Nenhum;   // a saved field the list no longer holds
    QString campoPadrao = QStringLiteral("Data");
    QString operadorPadrao = QStringLiteral("Maior Igual");
    int iconeErro = 48;                 // the icon of "Condição inválida." (exclamation)
    bool erroDoBanco = false;           // a refused query tells the database's text where it gives one
    bool qualificada = true;            // the condition's column written "Tabela.[Campo]"
    bool alinhaTitulos = false;         // headings aligned as their columns
    bool ocultaAoEncher = false;        // the grid hidden while rebuilt (else only quiet)
    bool listasAbrem = false;           // the field and operator lists drop down on the focus
    bool cadaAtivacao = false;          // every activation looks up again (from the default)
    bool pesquisaAoAbrir = true;        // the opening looks its condition up (else waits for one typed)
    bool teclasNumericas = false;       // the keypad's 2, 3, 8, 9 move down, page down, up, page up
    bool saiLimpa = false;              // Sair empties gString
    bool soMostra = false;              // the grid is only to view: a row chosen answers nothing and the screen stays
    bool condicaoInteira = false;       // the condition selected whole on the focus (else its first 5)
    QSize tamanho{1000, 500};
};

// The lookup base: the frame with field, operator and condition, "&Ok" and "&Sair", the grid; the
// condition it opens with (saved or the default date), the condition checked, bound and looked up
// (the grid quiet while it is rebuilt), Enter moving on, F11 and F6, and Enter, Space or a double
// click on a row answering its key in gString. A condition is saved only once it was looked up.
class TelaPesquisa : public QDialog {
    Q_OBJECT
public:
    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

    QTableWidget* grade() const { return grade_; }

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_KeyPress(int& keyAscii);
    void txt_condicao_GotFocus();
    void cmd_ok_Click();
    void cmd_sair_Click();

protected:
    TelaPesquisa(DefinicaoPesquisa definicao, QWidget* parent);
    const DefinicaoPesquisa& definicao() const { return definicao_; }
    QHBoxLayout* linhaSelecao() const { return selecao_; }

    // The values bound before the condition's (by default the company).
    virtual kvt::db::Params ParametrosPesquisa() const;
    // The condition of the first opening when none is saved (by default the default date).
    virtual QString CondicaoPadrao() const;
    // The screen's own checks once the condition is complete (its rights, its other fields); false
    // when refused, told by the screen.
    virtual bool PesquisaPermitida() const { return true; }
    // What the caller left in gString for the lookup, read as it opens (gString is emptied after).
    virtual void LeParametros() {}
    // The rows of a checked condition; by default the declared query with the bound values.
    virtual kvt::db::Recordset ConsultaPesquisa(const CondicaoPesquisa& condicao);
    // The headings, and the rows as the grid shows them; by default the declared columns.
    virtual void MontaGrade();
    virtual void EncheGrade(const kvt::db::Recordset& rs);
    // The answer of a row in gString; by default the declared columns, each followed by "|@|"
    // (nothing for a row whose marking column is empty).
    virtual QString RespostaDaLinha(int linha) const;
    // Where the focus goes after Ok; by default the grid.
    virtual QWidget* FocoDepoisDoOk();
    // Where Enter in the condition goes; null (the default) runs Ok.
    virtual QWidget* DepoisDaCondicao() { return nullptr; }

    enum class Resultado { Incompleta, Recusada, Feita };
    Resultado Pesquisa();
    // The chosen row's key in gString (nothing for an empty row), then the screen closes.
    void Escolhe();

private:
    DefinicaoPesquisa definicao_;
    QTableWidget* grade_;
    QHBoxLayout* selecao_;
    bool ativada_ = false;
    bool teclaDaGrade_ = false;
};

}  // namespace kvt::shell

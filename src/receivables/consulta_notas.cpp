/*
 * Builds the two lookup screens over the fuelling notes, settled and open, by describing each
 * query as data and handing it to the shared search dialog. The constructor picks the description
 * by type, `definicaoConsulta` turns it into the structure `TelaPesquisa` takes, and the base
 * class receives it before the derived body runs. Headings, value types and answer positions all
 * follow the order of the SELECT list, so a column added or moved there has to be carried through
 * to each of them.
 */
#include "receivables/consulta_notas.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

namespace kvt::receivables {

namespace {

using Coluna = kvt::shell::ColunaGrade;
using kvt::records::Tipo;

// One lookup as plain data. `colunas` and `tipos` run parallel to the SELECT list, with 12 entries
// for the settled lines and 9 for the open ones. The query comes in two halves because the search
// condition belongs between them: `select` ends in "AND " and `ordem` starts with a space, so
// neither is a complete statement alone.
struct Definicao {
    const char* nome;
    const char* titulo;
    const char* nomeGrade;
    const kvt::records::Tabela* tabela;
    QString select;
    QString ordem;
    std::vector<Coluna> colunas;
    std::vector<Tipo> tipos;
    // Zero-based positions in the SELECT list, not field names; inserting a selected column shifts
    // all the positions after it.
    std::vector<int> escolha;      // the columns handed back, in order
    bool guardaCondicao;
};

// Both queries take the company as their one fixed placeholder and join Cliente and Produto by
// equality, so a note whose customer or product has no record does not appear in the grid.
Definicao definicao(consulta_notas::Tipo t)
{
    // The answer {5, 10, 9, 3, 4, 0, 11, 1} picks customer, payment date, product code, note,
    // order, fuelling date, company and shift. Position 9 is the product's code, while 7 is only
    // its name.
    if (t == consulta_notas::Tipo::Baixadas)
        return {"consulta_baixa_nota",
                "Consulta Baixas de Notas de Abastecimento",
                "MSFlexGrid1",
                &cBaixaNotaAbastecimento::declaracao(),
                QStringLiteral(R"(SELECT Baixa_Nota_Abastecimento.[Data do Abastecimento], Baixa_Nota_Abastecimento.Periodo,
       Baixa_Nota_Abastecimento.[Tipo do Movimento], Baixa_Nota_Abastecimento.[Numero da Nota],
       Baixa_Nota_Abastecimento.Ordem, Baixa_Nota_Abastecimento.[Codigo do Cliente], Cliente.[Razao Social],
       Produto.Nome, Baixa_Nota_Abastecimento.[Valor Pago], Baixa_Nota_Abastecimento.[Codigo do Produto2],
       Baixa_Nota_Abastecimento.[Data do Pagamento], Baixa_Nota_Abastecimento.Empresa
  FROM Baixa_Nota_Abastecimento, Cliente, Produto
 WHERE Baixa_Nota_Abastecimento.Empresa = ?
   AND Cliente.Codigo = Baixa_Nota_Abastecimento.[Codigo do Cliente]
   AND Produto.Codigo = Baixa_Nota_Abastecimento.[Codigo do Produto2]
   AND )"),
                QStringLiteral(" ORDER BY Baixa_Nota_Abastecimento.[Data do Pagamento], Baixa_Nota_Abastecimento.Periodo,"
                               " Baixa_Nota_Abastecimento.[Numero da Nota], Baixa_Nota_Abastecimento.Ordem,"
                               " Baixa_Nota_Abastecimento.[Codigo do Produto2]"),
                {{"Data Abast.", 1000, Qt::AlignCenter},
                 {"Per.", 400, Qt::AlignCenter},
                 {"Tipo", 400, Qt::AlignCenter},
                 {"Número do Documento", 900, Qt::AlignLeft},
                 {"Ordem", 450, Qt::AlignLeft},
                 {"Cli.", 600, Qt::AlignRight},
                 {"Razão Social", 2000, Qt::AlignLeft},
                 {"Nome do Produto", 2000, Qt::AlignLeft},
                 {"Valor Pago", 900, Qt::AlignRight},
                 {"Prod.", 600, Qt::AlignRight},
                 {"Dt.Pgto", 1000, Qt::AlignCenter},
                 {"Emp.", 600, Qt::AlignRight}},
                {Tipo::Data, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto,
                 Tipo::Moeda, Tipo::Texto, Tipo::Data, Tipo::Texto},
                {5, 10, 9, 3, 4, 0, 11, 1},
                true};
    // Any type other than Baixadas ends here. The answer {0, 1, 7, 3, 8} picks fuelling date,
    // shift, note, customer and product code; this SELECT has neither order nor company, so the
    // key cannot carry them.
    return {"consulta_movimento_nota",
            "Consulta Movimento de Notas de Abastecimento",
            "TDBGrid1",
            &cMovimentoNotaAbastecimento::declaracao(),
            QStringLiteral(R"(SELECT Movimento_Nota_Abastecimento.[Data do Abastecimento], Movimento_Nota_Abastecimento.Periodo,
       Movimento_Nota_Abastecimento.[Tipo do Movimento], Movimento_Nota_Abastecimento.[Codigo do Cliente],
       Cliente.[Razao Social], Produto.Nome, Movimento_Nota_Abastecimento.[Valor Total],
       Movimento_Nota_Abastecimento.[Numero da Nota], Movimento_Nota_Abastecimento.[Codigo do Produto2]
  FROM Movimento_Nota_Abastecimento, Cliente, Produto
 WHERE Movimento_Nota_Abastecimento.Empresa = ?
   AND Cliente.Codigo = Movimento_Nota_Abastecimento.[Codigo do Cliente]
   AND Produto.Codigo = Movimento_Nota_Abastecimento.[Codigo do Produto2]
   AND )"),
            QStringLiteral(" ORDER BY Movimento_Nota_Abastecimento.[Data do Abastecimento], Movimento_Nota_Abastecimento.Periodo,"
                           " Movimento_Nota_Abastecimento.[Numero da Nota], Movimento_Nota_Abastecimento.[Codigo do Produto2]"),
            {{"Data abast.", 1000, Qt::AlignCenter},
             {"Per.", 400, Qt::AlignCenter},
             {"Tipo mov.", 400, Qt::AlignCenter},
             {"Cliente", 600, Qt::AlignCenter},
             {"Razão social", 2000, Qt::AlignLeft},
             {"Produto", 2000, Qt::AlignLeft},
             {"Valor Total", 700, Qt::AlignRight},
             {"Numero da Nota", 700, Qt::AlignRight},
             {"Produto", 650, Qt::AlignRight}},
            {Tipo::Data, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Moeda, Tipo::Texto,
             Tipo::Texto},
            {0, 1, 7, 3, 8},
            false};
}

// `guardaCondicao` drives three settings that must agree: the brackets, the key under which the
// condition is kept and the way the default field is written. `colunaMarca` is position 3, the
// note number, for settled lines and position 0, the fuelling date, for open ones.
kvt::shell::DefinicaoPesquisa definicaoConsulta(consulta_notas::Tipo t)
{
    // A local copy, so its vectors can be moved out below; the members still read after those
    // moves are not the moved ones.
    Definicao d = definicao(t);
    // The settled-notes lookup keeps its condition and names its fields bare.
    return {.nome = QString::fromLatin1(d.nome),
            .titulo = QString::fromUtf8(d.titulo),
            .nomeGrade = QString::fromLatin1(d.nomeGrade),
            .tabela = d.tabela,
            .colchetes = !d.guardaCondicao,
            .sql = d.select,
            .ordem = d.ordem,
            .colunas = std::move(d.colunas),
            .tipos = std::move(d.tipos),
            .resposta = std::move(d.escolha),
            .colunaMarca = t == consulta_notas::Tipo::Baixadas ? 3 : 0,
            .chaveCondicao = d.guardaCondicao ? QString::fromLatin1(d.nome) : QString(),
            .campoPadrao = d.guardaCondicao ? QStringLiteral("Data do Abastecimento") : QStringLiteral("[Data do Abastecimento]"),
            .alinhaTitulos = true};
}

}  // namespace

consulta_notas::consulta_notas(Tipo tipo, QWidget* parent) : TelaPesquisa(definicaoConsulta(tipo), parent)
{
    // The member `grade` hides the base method of the same name, so the call has to be qualified.
    grade = TelaPesquisa::grade();
}

}  // namespace kvt::receivables

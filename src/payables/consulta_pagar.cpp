/*
 * Describes three lookups as data and runs them through one shared search screen. definicaoPagar
 * holds what differs between them, definicaoConsulta reshapes it for TelaPesquisa, and the two
 * overrides supply the company parameters and filter the chosen row. The select texts stop where
 * the condition goes, after AND or WHERE, and the order text is kept apart to follow it. Positions
 * tie the parts together: the grid columns, the SELECT list and the dinheiro and datas indexes
 * must keep the same order.
 */
#include "payables/consulta_pagar.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaPagar.h"
#include "records/cContasPagar.h"
#include "records/cMovimentoBancario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

namespace kvt::payables {

namespace {

using Coluna = kvt::shell::ColunaGrade;

// The ten columns both payables lookups begin with, at positions 0 to 9; what a lookup adds starts
// at 10.
const std::vector<Coluna> kColunasPagar = {
    {"Número do Registro", 800, Qt::AlignCenter}, {"Código do Fornecedor", 800, Qt::AlignRight},
    {"Fornecedor", 3000, Qt::AlignLeft},          {"Data de Emissão", 1000, Qt::AlignCenter},
    {"Data de Vencimento", 1000, Qt::AlignCenter}, {"Valor", 1000, Qt::AlignRight},
    {"N.Doc.", 1000, Qt::AlignRight},             {"Cód.Local", 700, Qt::AlignRight},
    {"Cód.Conta", 700, Qt::AlignRight},           {"Complemento", 2000, Qt::AlignLeft},
};

// Filled by position in definicaoPagar, so a member added or moved here shifts the values in those
// brace lists. The defaults suit the two payables lookups, which leave the last three members out.
struct Definicao {
    const char* nome;
    const char* titulo;
    const kvt::records::Tabela* tabela;
    const char* campoPadrao;
    QString select;
    QString ordem;
    std::vector<Coluna> colunas;
    std::vector<int> dinheiro;   // columns shown as money
    std::vector<int> datas;      // columns shown as dates
    bool porEmpresa = true;      // the current company's rows only
    int colunasEscolha = 1;      // leading columns handed back, each followed by "|@|"
    int selecaoCondicao = 5;     // characters of the condition selected on entering it
};

// MovimentoBancario is what remains after the two tests. Positions count from 0: for ContasPagar,
// {5} is Valor and {3, 4, 10} are the issue, due and typing dates.
Definicao definicaoPagar(consulta_pagar::Tipo t)
{
    // The inner join leaves out a payable whose supplier code is not in the company's Fornecedor
    // rows.
    if (t == consulta_pagar::Tipo::ContasPagar) {
        std::vector<Coluna> colunas = kColunasPagar;
        colunas.push_back({"Data da Digitação", 1000, Qt::AlignCenter});
        return {"consulta_contas_pagar", "Consulta Movimento de Contas à Pagar", &cContasPagar::declaracao(),
                "data_vencimento",
                QStringLiteral(R"(SELECT Contas_Pagar.Registro, Contas_Pagar.Codigo_Fornecedor, Fornecedor.Nome,
       Contas_Pagar.Data_Emissao, Contas_Pagar.Data_Vencimento, Contas_Pagar.Valor, Contas_Pagar.Numero_Documento,
       Contas_Pagar.Local_Cobranca, Contas_Pagar.Codigo_Conta, Contas_Pagar.Complemento, Contas_Pagar.[Data da Digitacao]
  FROM Contas_Pagar, Fornecedor
 WHERE Contas_Pagar.Empresa = ?
   AND Fornecedor.Empresa = ?
   AND Fornecedor.Codigo = Contas_Pagar.Codigo_Fornecedor
   AND )"),
                QStringLiteral(" ORDER BY Contas_Pagar.Data_Vencimento, Fornecedor.Nome"), std::move(colunas), {5},
                {3, 4, 10}};
    }
    // Three columns follow the shared ten: 10 is the payment date, 11 the amount paid and 12 the
    // typing date, hence {5, 11} and {3, 4, 10, 12}.
    if (t == consulta_pagar::Tipo::BaixaPagar) {
        std::vector<Coluna> colunas = kColunasPagar;
        colunas.push_back({"Data do Pagamento", 1000, Qt::AlignCenter});
        colunas.push_back({"Valor Pago", 1000, Qt::AlignRight});
        colunas.push_back({"Data da Digitação", 1000, Qt::AlignCenter});
        return {"consulta_baixa_contas_pagar", "Consulta Baixa do Contas à Pagar", &cBaixaPagar::declaracao(),
                "Data_Pagamento",
                QStringLiteral(R"(SELECT Baixa_Pagar.Registro, Baixa_Pagar.Codigo_Fornecedor, Fornecedor.Nome,
       Baixa_Pagar.Data_Emissao, Baixa_Pagar.Data_Vencimento, Baixa_Pagar.Valor, Baixa_Pagar.Numero_Documento,
       Baixa_Pagar.Local_Cobranca, Baixa_Pagar.Codigo_Conta, Baixa_Pagar.Complemento, Baixa_Pagar.Data_Pagamento,
       Baixa_Pagar.Valor_Pagamento, Baixa_Pagar.[Data da Digitacao]
  FROM Baixa_Pagar, Fornecedor
 WHERE Baixa_Pagar.Empresa = ?
   AND Fornecedor.Empresa = ?
   AND Fornecedor.Codigo = Baixa_Pagar.Codigo_Fornecedor
   AND )"),
                QStringLiteral(" ORDER BY Baixa_Pagar.Data_Pagamento, Fornecedor.Nome"), std::move(colunas), {5, 11},
                {3, 4, 10, 12}};
    }
    // Every company's bank movements; a movement whose history is missing still shows, its
    // history blank.
    return {"consulta_movimento_bancario", "Consulta de Movimento Bancário", &cMovimento_Bancario::declaracao(), "Data",
            QStringLiteral(R"(SELECT Movimento_Bancario.[Codigo da Conta], Movimento_Bancario.Data,
       Movimento_Bancario.[Numero do Movimento], Movimento_Bancario.Valor, Movimento_Bancario.[Codigo do Historico],
       Historico.Nome, Movimento_Bancario.[Debito ou Credito], Movimento_Bancario.Complemento,
       Movimento_Bancario.[Numero do Documento]
  FROM Movimento_Bancario
  LEFT JOIN Historico ON Historico.Empresa = Movimento_Bancario.Empresa
                     AND Historico.Codigo = Movimento_Bancario.[Codigo do Historico]
 WHERE )"),
            QStringLiteral(" ORDER BY Movimento_Bancario.[Codigo da Conta], Movimento_Bancario.Data, "
                           "Movimento_Bancario.[Numero do Movimento]"),
            {{"Conta", 800, Qt::AlignLeft}, {"Data", 1000, Qt::AlignCenter}, {"N.Mov.", 650, Qt::AlignRight},
             {"Valor", 900, Qt::AlignRight}, {"Cód.", 550, Qt::AlignRight}, {"Histórico", 3000, Qt::AlignLeft},
             {"Operação", 800, Qt::AlignCenter}, {"Complemento", 3000, Qt::AlignLeft},
             {"N.Documento", 1100, Qt::AlignLeft}},
            {3}, {1}, false, 3, -1};
}

// The columns' types: the amounts and the dates as told, the rest as text.
std::vector<kvt::records::Tipo> tipos(const Definicao& d)
{
    // Starts with text throughout and overwrites the listed positions. The indexes are not
    // checked, so they must stay below the number of columns.
    std::vector<kvt::records::Tipo> t(d.colunas.size(), kvt::records::Tipo::Texto);
    for (int c : d.dinheiro) t[size_t(c)] = kvt::records::Tipo::Moeda;
    for (int c : d.datas) t[size_t(c)] = kvt::records::Tipo::Data;
    return t;
}

kvt::shell::DefinicaoPesquisa definicaoConsulta(consulta_pagar::Tipo t)
{
    const Definicao d = definicaoPagar(t);
    std::vector<int> resposta;
    // One leading column gives {0}, the register number; three give {0, 1, 2}, the account, date
    // and movement number.
    for (int c = 0; c < d.colunasEscolha; ++c) resposta.push_back(c);
    // The name also serves as the key of the condition, so the three lookups do not share one. Of
    // selecaoCondicao just the sign gets through: 5 gives false and -1 gives true for
    // condicaoInteira.
    return {.nome = QString::fromLatin1(d.nome),
            .titulo = QString::fromUtf8(d.titulo),
            .tabela = d.tabela,
            .sql = d.select,
            .ordem = d.ordem,
            .colunas = d.colunas,
            .tipos = tipos(d),
            .resposta = std::move(resposta),
            .chaveCondicao = QString::fromLatin1(d.nome),
            .campoPadrao = QString::fromLatin1(d.campoPadrao),
            .iconeErro = kvt::ui::vbInformation,
            .condicaoInteira = d.selecaoCondicao < 0};
}

}  // namespace

// The base is built first, so its definition comes from the argument; tipo_ and grid_consulta get
// their values afterwards, and the overrides that read them must not run before that.
consulta_pagar::consulta_pagar(Tipo tipo, QWidget* parent) : TelaPesquisa(definicaoConsulta(tipo), parent), tipo_(tipo)
{
    grid_consulta = grade();
}

// One value is for the main table's Empresa and one for Fornecedor.Empresa, matching the two
// question marks of the payables queries. The bank query has no such marks, so its list must stay
// empty.
kvt::db::Params consulta_pagar::ParametrosPesquisa() const
{
    if (definicaoPagar(tipo_).porEmpresa) return {gEmpresa, gEmpresa};
    return {};
}

// A bank movement is chosen by its account, which must be a number other than 0.
QString consulta_pagar::RespostaDaLinha(int linha) const
{
    // A negative row never reaches item(), which itself gives null for a cell without an item.
    const QTableWidgetItem* it = linha >= 0 ? grid_consulta->item(linha, 0) : nullptr;
    // toLongLong gives 0 for text that is not a number, so "0" and "abc" both end in an empty
    // answer, while "12" goes on to the base. porEmpresa is false for the bank lookup alone, so
    // the payables skip this test.
    if (!definicaoPagar(tipo_).porEmpresa && (!it || it->text().toLongLong() == 0)) return {};
    return TelaPesquisa::RespostaDaLinha(linha);
}

}  // namespace kvt::payables

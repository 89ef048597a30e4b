/*
 * Describes the coupon line search as data and leaves the running of it to TelaPesquisa.
 * definicaoConsulta gathers the query, its order, the grid's columns and the positions sent back,
 * and the constructor passes the result to the base class before adjusting the grid's look. The
 * SELECT list, kColunasCupom and resposta are tied together only by position, so a column added,
 * moved or removed in one has to be followed in the others.
 */
#include "fiscal_reports/consulta_movimento_cupom_fiscal.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cMovimentoCupomFiscal.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kvt::fiscal_reports {

namespace {

using kvt::records::Tipo;

constexpr auto kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kDireita = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentro = Qt::AlignHCenter | Qt::AlignVCenter;

// Heading and type sit in one entry so that the two lists built from it cannot differ in length.
struct ColunaCupom {
    kvt::shell::ColunaGrade grade;
    Tipo tipo;
};

// One entry for each column of kSqlCupom, in the SELECT's order.
const ColunaCupom kColunasCupom[] = {
    {{"Data do Cupom", 1000, kCentro}, Tipo::Data},
    {{"Número do Cupom", 700, kDireita}, Tipo::Longo},
    {{"Hora do Cupom", 700, kCentro}, Tipo::Hora},
    {{"Ordem", 550, kCentro}, Tipo::Inteiro},
    {{"Per.", 400, kCentro}, Tipo::Texto},
    {{"SubEstoq", 400, kCentro}, Tipo::Inteiro},
    {{"Cliente", 600, kDireita}, Tipo::Longo},
    {{"Razão social", 2000, kEsquerda}, Tipo::Texto},
    {{"Produto", 650, kDireita}, Tipo::Longo},
    {{"Produto", 2000, kEsquerda}, Tipo::Texto},
    {{"Valor Unitário", 700, kDireita}, Tipo::Moeda},
    {{"Quant.", 700, kDireita}, Tipo::Moeda},
    {{"Valor Total", 700, kDireita}, Tipo::Moeda},
    {{"Código do Func.", 650, kDireita}, Tipo::Inteiro},
    {{"Funcionário", 2000, kEsquerda}, Tipo::Texto},
};

// Lines whose customer or operator has no row are not listed.
const QString kSqlCupom = QStringLiteral(R"(SELECT Movimento_Cupom_Fiscal.[Data do Cupom], Movimento_Cupom_Fiscal.[Numero do Cupom],
 Movimento_Cupom_Fiscal.Hora, Movimento_Cupom_Fiscal.Ordem, Movimento_Cupom_Fiscal.Periodo,
 Movimento_Cupom_Fiscal.[Tipo do SubEstoque], Movimento_Cupom_Fiscal.[Codigo do Cliente], Cliente.[Razao Social],
 Movimento_Cupom_Fiscal.[Codigo do Produto], Produto.Nome, Movimento_Cupom_Fiscal.[Valor Unitario],
 Movimento_Cupom_Fiscal.Quantidade, Movimento_Cupom_Fiscal.[Valor Total], Movimento_Cupom_Fiscal.Operador,
 Funcionario.Nome AS NomeFuncionario
 FROM Movimento_Cupom_Fiscal JOIN Cliente ON Cliente.Codigo = Movimento_Cupom_Fiscal.[Codigo do Cliente]
 JOIN Produto ON Produto.Codigo = Movimento_Cupom_Fiscal.[Codigo do Produto]
 JOIN Funcionario ON Funcionario.Empresa = Movimento_Cupom_Fiscal.Empresa AND Funcionario.Codigo = Movimento_Cupom_Fiscal.Operador
 WHERE Movimento_Cupom_Fiscal.Empresa = ? AND )");

// The query ends in "Empresa = ? AND", so it is incomplete until a condition follows it; ordem
// begins with a space because it comes after that condition.
kvt::shell::DefinicaoPesquisa definicaoConsulta()
{
    // The positions in resposta count from 0 in the SELECT list: 7 is the customer's name, 3 the
    // order within the coupon and 8 the product code. A column inserted before any of these shifts
    // its number.
    kvt::shell::DefinicaoPesquisa d{
        .nome = QStringLiteral("consulta_movimento_cupom_fiscal"),
        .titulo = QStringLiteral("Consulta Movimento de Cupom Fiscal"),
        .nomeGrade = QStringLiteral("TDBGrid1"),
        .tabela = &cMovimentoCupomFiscal::declaracao(),
        .colchetes = true,
        .sql = kSqlCupom,
        .ordem = QStringLiteral(" ORDER BY Movimento_Cupom_Fiscal.[Data do Cupom], Movimento_Cupom_Fiscal.[Numero do Cupom],"
                                " Movimento_Cupom_Fiscal.Ordem"),
        .resposta = {0, 1, 7, 3, 8},
        .campoPadrao = QStringLiteral("[Data do Cupom]"),
        .erroDoBanco = true,
        .alinhaTitulos = true,
        .listasAbrem = true,
        .cadaAtivacao = true,
    };
    for (const ColunaCupom& c : kColunasCupom) {
        d.colunas.push_back(c.grade);
        d.tipos.push_back(c.tipo);
    }
    return d;
}

}  // namespace

consulta_movimento_cupom_fiscal::consulta_movimento_cupom_fiscal(QWidget* parent) : TelaPesquisa(definicaoConsulta(), parent)
{
    // The grid belongs to the base class and is available here because the base constructor has
    // already run; TDBGrid1 is only another pointer to it.
    TDBGrid1 = grade();
    fra_selecao->setObjectName(QStringLiteral("frmSelecionar"));
    // TextWordWrap is a text flag rather than an alignment, hence the explicit conversion. It lets
    // a title such as "Código do Func." break over lines in its narrow column.
    TDBGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    TDBGrid1->setToolTip(QStringLiteral("Movimento_Cupom_Fiscal"));
}

}  // namespace kvt::fiscal_reports

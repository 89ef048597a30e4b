/*
 * Sets up one lookup window for trade bills in three kinds: open, settled, and open by value. All
 * the searching is done by the base TelaPesquisa; the code here builds the DefinicaoPesquisa it
 * runs on, with the SQL, the order, the columns, their types and the answer columns.
 * definicaoDuplicata makes the basic definition for a kind, definicaoDe adds what is special to
 * it, and the constructor hands the result to the base. The class then adjusts only the default
 * condition and where the focus goes after Ok.
 */
#include "receivables/consulta_duplicatas.h"

#include "records/cBaixaDuplicataReceber.h"
#include "records/cCliente.h"
#include "records/cDuplicataReceber.h"
#include "shell/kvt_tela_pesquisa.h"

#include <QTableWidget>

#include <utility>
#include <vector>

namespace kvt::receivables {

namespace {

using ColunaDup = kvt::shell::ColunaGrade;
using kvt::records::Tipo;

// Ends in "AND " on purpose: the text is incomplete until a search condition is appended, and the
// order clause goes after that. The placeholder stands for the company. The join is an inner one,
// so a bill whose customer code is not in Cliente does not appear.
const QString kAbertas = QStringLiteral(
    "  FROM Duplicata_Receber, Cliente WHERE Duplicata_Receber.Empresa = ?"
    "   AND Cliente.Codigo = Duplicata_Receber.[Codigo do Cliente] AND ");

// Matched by position with kTiposAbertas and kColunasSelect, ten entries in each. Adding, removing
// or moving a column means changing all three alike, or values appear under the wrong title or
// with the wrong type.
const std::vector<ColunaDup> kColunasAbertas = {
    {"N. Documento", 900, Qt::AlignLeft},         {"Código do Cliente", 800, Qt::AlignRight},
    {"Razão Social", 3000, Qt::AlignLeft},        {"Data de Emissão", 1000, Qt::AlignCenter},
    {"Data do Vencimento", 1000, Qt::AlignCenter}, {"Valor do Vencimento", 1000, Qt::AlignRight},
    {"Data Inicial", 1000, Qt::AlignCenter},      {"Data Final", 1000, Qt::AlignCenter},
    {"N. Duplicata", 1100, Qt::AlignLeft},        {"Custo Bancário", 1000, Qt::AlignRight},
};
// The customer code is typed as text, like the document number; only dates and amounts have types
// of their own.
const std::vector<Tipo> kTiposAbertas = {Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Data, Tipo::Data,
                                         Tipo::Moeda, Tipo::Data,  Tipo::Data,  Tipo::Texto, Tipo::Moeda};
const QString kColunasSelect = QStringLiteral(
    "Duplicata_Receber.[Numero do Documento], Duplicata_Receber.[Codigo do Cliente], Cliente.[Razao Social],"
    " Duplicata_Receber.[Data de Emissao], Duplicata_Receber.[Data do Vencimento], Duplicata_Receber.[Valor do Vencimento],"
    " Duplicata_Receber.[Data do Periodo Inicial], Duplicata_Receber.[Data do Periodo Final],"
    " Duplicata_Receber.[Numero da Duplicata], Duplicata_Receber.[Valor do Custo Bancario]");

// Gathers what the three lookups have in common. The name is used twice, as the window's name and
// as the key of its condition, so it is copied while the other arguments are moved.
kvt::shell::DefinicaoPesquisa definicao(QString nome, QString titulo, const kvt::records::Tabela* tabela, QString sql,
                                        QString ordem, std::vector<ColunaDup> colunas, std::vector<Tipo> tipos,
                                        std::vector<int> resposta, QString campoPadrao)
{
    kvt::shell::DefinicaoPesquisa d{
        .nome = nome,
        .titulo = std::move(titulo),
        .nomeGrade = QStringLiteral("MSFlexGrid1"),
        .tabela = tabela,
        .sql = std::move(sql),
        .ordem = std::move(ordem),
        .colunas = std::move(colunas),
        .tipos = std::move(tipos),
        .resposta = std::move(resposta),
        .chaveCondicao = nome,
        .campoPadrao = std::move(campoPadrao),
        .alinhaTitulos = true,
    };
    return d;
}

// The parameter's type is written out in full because plain Tipo means the column type of
// kvt::records in these functions. Inside the members of consulta_duplicatas the same short name
// means the kind of lookup.
kvt::shell::DefinicaoPesquisa definicaoDuplicata(consulta_duplicatas::Tipo t)
{
    switch (t) {
    case consulta_duplicatas::Tipo::Abertas:
        return definicao(QStringLiteral("consulta_duplicata_receber"), QStringLiteral("Consulta de Duplicatas à Receber"),
                         &cDuplicataReceber::declaracao(), QStringLiteral("SELECT ") + kColunasSelect + kAbertas,
                         QStringLiteral(" ORDER BY Cliente.[Razao Social], Duplicata_Receber.[Data do Vencimento]"),
                         kColunasAbertas, kTiposAbertas, {0}, QStringLiteral("Data do Vencimento"));
    // Has its own lists instead of the shared ones, as payment date, amount paid and interest sit
    // in the middle of the row. The select, the columns and the types hold thirteen entries each
    // and must stay in step.
    case consulta_duplicatas::Tipo::Baixadas:
        return definicao(QStringLiteral("consulta_baixa_duplicata_receber"),
                QStringLiteral("Consulta Baixa de Duplicata à Receber"),
                &cBaixaDuplicataReceber::declaracao(),
                QStringLiteral(R"(SELECT Baixa_Duplicata_Receber.[Numero do Documento], Baixa_Duplicata_Receber.[Codigo do Cliente],
       Cliente.[Razao Social], Baixa_Duplicata_Receber.[Data de Emissao], Baixa_Duplicata_Receber.[Data do Vencimento],
       Baixa_Duplicata_Receber.[Valor do Vencimento], Baixa_Duplicata_Receber.[Data do Pagamento],
       Baixa_Duplicata_Receber.[Valor Pago], Baixa_Duplicata_Receber.[Valor do Juros],
       Baixa_Duplicata_Receber.[Data do Periodo Inicial], Baixa_Duplicata_Receber.[Data do Periodo Final],
       Baixa_Duplicata_Receber.[Numero da Duplicata], Baixa_Duplicata_Receber.[Valor do Custo Bancario]
  FROM Baixa_Duplicata_Receber, Cliente WHERE Baixa_Duplicata_Receber.Empresa = ?
   AND Cliente.Codigo = Baixa_Duplicata_Receber.[Codigo do Cliente] AND )"),
                QStringLiteral(" ORDER BY Cliente.[Razao Social], Baixa_Duplicata_Receber.[Data do Pagamento]"),
                {{"Número do Documento", 900, Qt::AlignLeft},
                 {"Código do Cliente", 800, Qt::AlignRight},
                 {"Razão Social", 3000, Qt::AlignLeft},
                 {"Data de Emissão", 1000, Qt::AlignCenter},
                 {"Data de Vencimento", 1000, Qt::AlignCenter},
                 {"Valor", 1000, Qt::AlignRight},
                 {"Data do Pagamento", 1000, Qt::AlignCenter},
                 {"Valor Pago", 1000, Qt::AlignRight},
                 {"Valor do Juros", 1000, Qt::AlignRight},
                 {"Data Per.Inicial", 1000, Qt::AlignCenter},
                 {"Data Per.Final", 1000, Qt::AlignCenter},
                 {"Número da Duplicata", 1100, Qt::AlignLeft},
                 {"Valor Custo Bancário", 1000, Qt::AlignRight}},
                {Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Data, Tipo::Data, Tipo::Moeda, Tipo::Data, Tipo::Moeda,
                 Tipo::Moeda, Tipo::Data, Tipo::Data, Tipo::Texto, Tipo::Moeda},
                {0},
                QStringLiteral("Data do Pagamento"));
    // Puts the company in front of the shared columns, types and select, which moves the others
    // one place to the right. The answer therefore lists positions 0, 1 and 2, being company,
    // document number and customer code, where the other lookups answer with the document number
    // at position 0.
    case consulta_duplicatas::Tipo::PorValor: {
        std::vector<ColunaDup> colunas = {{"Empresa", 700, Qt::AlignRight}};
        colunas.insert(colunas.end(), kColunasAbertas.begin(), kColunasAbertas.end());
        std::vector<Tipo> tipos = {Tipo::Texto};
        tipos.insert(tipos.end(), kTiposAbertas.begin(), kTiposAbertas.end());
        return definicao(QStringLiteral("consulta_duplicata_receber_valor"),
                         QStringLiteral("Consulta de Duplicatas a Receber por Valor"), &cDuplicataReceber::declaracao(),
                         QStringLiteral("SELECT Duplicata_Receber.Empresa, ") + kColunasSelect + kAbertas,
                         QStringLiteral(" ORDER BY Duplicata_Receber.[Valor do Vencimento], Duplicata_Receber.[Data do Vencimento]"),
                         std::move(colunas), std::move(tipos), {0, 1, 2}, QStringLiteral("Valor do Vencimento"));
    }
    }
    // Reached only with a value outside the three kinds; each case above returns.
    return {};
}

// Starts from the basic definition and adds the extras of the open and by-value lookups; the
// settled one passes through unchanged.
kvt::shell::DefinicaoPesquisa definicaoDe(consulta_duplicatas::Tipo tipo)
{
    kvt::shell::DefinicaoPesquisa d = definicaoDuplicata(tipo);
    if (tipo == consulta_duplicatas::Tipo::Abertas) {
        // The customer's name is a column of its register.
        d.outrosCampos = {QStringLiteral("Razao Social")};
        d.outraTabela = &cCliente::declaracao();
    }
    if (tipo == consulta_duplicatas::Tipo::PorValor) {
        // The value lookup searches the amount due only.
        d.campoFixo = true;
        d.rotuloCondicao = QStringLiteral("&Valor do Vencimento");
        d.condicaoInteira = true;
    }
    return d;
}

}  // namespace

// The base is built before tipo_ is set, so the definition is made from the constructor's
// parameter and by a free function, not from the member.
consulta_duplicatas::consulta_duplicatas(Tipo tipo, QWidget* parent)
    : TelaPesquisa(definicaoDe(tipo), parent), tipo_(tipo)
{
    // Points at the grid the base already holds and creates no second one.
    MSFlexGrid1 = grade();
}

// The by-value lookup starts with "0" as its condition; the other two keep the default of the
// base.
QString consulta_duplicatas::CondicaoPadrao() const
{
    return tipo_ == Tipo::PorValor ? QStringLiteral("0") : TelaPesquisa::CondicaoPadrao();
}

// The settled lookup keeps the focus where it was.
QWidget* consulta_duplicatas::FocoDepoisDoOk() { return tipo_ == Tipo::Baixadas ? nullptr : MSFlexGrid1; }

}  // namespace kvt::receivables

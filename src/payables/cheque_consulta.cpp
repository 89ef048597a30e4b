/*
 * Builds a search dialog over the cheques in Cheque_Folha, on top of the TelaPesquisa base. A
 * static definition gives the base its title, table, columns and types, and the constructor adds a
 * group of radio buttons for the cheque's situation. The checked button is the only state the
 * search reads from here: situacao() turns it into a letter, PesquisaPermitida() refuses a search
 * when there is none, and ConsultaPesquisa() joins it to the company and the typed condition in
 * one parameterised query.
 */
#include "payables/cheque_consulta.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cChequeFolha.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace kvt::payables {

namespace {

// Position ties three lists together: these columns, the types below and the fields of the SELECT
// in ConsultaPesquisa. Column 2, for instance, is "Valor", typed Moeda and filled from
// Cheque_Folha.Valor. Adding or moving a column means changing all three alike.
const kvt::shell::ColunaGrade kColunasConsultaCheque[] = {
    {"Data de Emissão", 1000, Qt::AlignCenter}, {"Número", 900, Qt::AlignLeft},
    {"Valor", 1000, Qt::AlignRight},            {"Favorecido", 3000, Qt::AlignLeft},
    {"Data do Vencimento", 1000, Qt::AlignCenter}, {"Data da Baixa", 1000, Qt::AlignCenter},
    {"Situação", 800, Qt::AlignCenter},          {"Histórico", 3000, Qt::AlignLeft},
};

// Issue, due and settlement dates, the amount.
const kvt::records::Tipo kTiposConsultaCheque[] = {
    kvt::records::Tipo::Data, kvt::records::Tipo::Texto, kvt::records::Tipo::Moeda, kvt::records::Tipo::Texto,
    kvt::records::Tipo::Data, kvt::records::Tipo::Data,  kvt::records::Tipo::Texto, kvt::records::Tipo::Texto,
};

kvt::shell::DefinicaoPesquisa definicaoConsulta()
{
    kvt::shell::DefinicaoPesquisa d{.nome = QStringLiteral("consulta_cheque_folha"),
                                    .titulo = QStringLiteral("Consulta Cheques (Avulso)"),
                                    .tabela = &cChequeFolha::declaracao(),
                                    .resposta = {0, 1},
                                    .chaveCondicao = QStringLiteral("consulta_cheque_folha"),
                                    .ausente = kvt::shell::ItemAusente::UltimoDaLista,
                                    .iconeErro = kvt::ui::vbInformation,
                                    .qualificada = false,
                                    .ocultaAoEncher = true,
                                    .tamanho = {1100, 500}};
    d.colunas.assign(std::begin(kColunasConsultaCheque), std::end(kColunasConsultaCheque));
    d.tipos.assign(std::begin(kTiposConsultaCheque), std::end(kTiposConsultaCheque));
    return d;
}

}  // namespace

// The base is constructed first from the definition, so the grid, the selection frame and its row,
// the condition box and the Ok button can already be used in this body.
consulta_cheque_folha::consulta_cheque_folha(QWidget* parent) : TelaPesquisa(definicaoConsulta(), parent)
{
    grid_consulta = grade();
    grid_consulta->setWordWrap(true);
    auto* fra_situacao = new QGroupBox(QStringLiteral("S&ituação"), fra_selecao);
    fra_situacao->setObjectName(QStringLiteral("fra_situacao"));
    opt_aberto = new QRadioButton(QStringLiteral("Aberto"), fra_situacao);
    opt_baixado = new QRadioButton(QStringLiteral("Baixado"), fra_situacao);
    opt_cancelado = new QRadioButton(QStringLiteral("Cancelado"), fra_situacao);
    opt_todos = new QRadioButton(QStringLiteral("Todos"), fra_situacao);
    opt_aberto->setObjectName(QStringLiteral("opt_aberto"));
    opt_baixado->setObjectName(QStringLiteral("opt_baixado"));
    opt_cancelado->setObjectName(QStringLiteral("opt_cancelado"));
    opt_todos->setObjectName(QStringLiteral("opt_todos"));
    auto* situacoes = new QHBoxLayout(fra_situacao);
    // Radio buttons with the same parent exclude one another, so sharing fra_situacao is enough to
    // keep a single choice without a button group.
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado, opt_todos}) situacoes->addWidget(o);
    linhaSelecao()->addWidget(fra_situacao);
    // Starts with a situation chosen, so a first search passes PesquisaPermitida() and lists open
    // cheques.
    opt_aberto->setChecked(true);
    // Tab from the condition goes through the situations, then to "&Ok".
    QWidget* ordem[] = {txt_condicao, opt_aberto, opt_baixado, opt_cancelado, opt_todos, cmd_ok};
    // Links neighbours in pairs: six widgets give five calls, the last from opt_todos to cmd_ok.
    // The bound i + 1 keeps ordem[i + 1] inside the array.
    for (int i = 0; i + 1 < int(std::size(ordem)); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    // Enter on a situation runs the search.
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado, opt_todos})
        kvt::shell::EventWiring::of(this)->keyPress(o, [this](int& k) {
            // Other keys pass through with their code untouched, so arrows and Tab still work on
            // the buttons.
            if (k != kvt::shell::vbKeyReturn) return;
            // The code is taken by reference; zeroing it marks Enter as used before the search
            // runs.
            k = 0;
            cmd_ok_Click();
        });
}

QWidget* consulta_cheque_folha::DepoisDaCondicao() { return opt_aberto; }

bool consulta_cheque_folha::PesquisaPermitida() const
{
    if (!situacao().isNull()) return true;
    kvt::ui::MsgBox(QStringLiteral("Escolha uma situação."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    opt_aberto->setFocus();
    return false;
}

// The situation's letter; empty for every situation, null for none chosen.
QString consulta_cheque_folha::situacao() const
{
    if (opt_aberto->isChecked()) return QStringLiteral("A");
    if (opt_baixado->isChecked()) return QStringLiteral("B");
    if (opt_cancelado->isChecked()) return QStringLiteral("C");
    if (opt_todos->isChecked()) return QStringLiteral("");
    return {};
}

kvt::db::Recordset consulta_cheque_folha::ConsultaPesquisa(const CondicaoPesquisa& c)
{
    QString sql = QStringLiteral(R"(SELECT Cheque_Folha.Data, Cheque_Folha.Numero, Cheque_Folha.Valor, Cheque_Folha.Nome,
       Cheque_Folha.[Data de Vencimento], Cheque_Folha.[Data da Baixa], Cheque_Folha.Situacao, Cheque_Folha.Historico
  FROM Cheque_Folha
 WHERE Cheque_Folha.Empresa = ?)");
    kvt::db::Params p{gEmpresa};
    const QString letra = situacao();
    if (!letra.isEmpty()) {
        sql += QStringLiteral(" AND Cheque_Folha.Situacao = ?");
        p.push_back(letra);
    }
    sql += QStringLiteral(" AND ") + c.sql + QStringLiteral(" ORDER BY Cheque_Folha.Data, Cheque_Folha.Numero");
    p.insert(p.end(), c.parametros.begin(), c.parametros.end());
    return gConexao->AbreRecordset(sql, p);
}

}  // namespace kvt::payables

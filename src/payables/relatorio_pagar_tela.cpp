/*
 * Builds the selection screen shared by the payables reports from one policy row, and turns what
 * the user picks into dates and codes. The constructor creates just the fields the policy asks
 * for, leaves the other pointers null and chains the fields for Enter and Tab. Lists and default
 * dates wait for the first activation, which ends in a hook for the derived screen. Reports read
 * the selection through emissao, inicial, final_, codigo and texto, where code 0 stands for no
 * filter, and ValidaCampos checks the same fields for them.
 */
#include "payables/relatorio_pagar_tela.h"

#include "platform/clock.h"
#include "platform/ui.h"
#include "records/cContasPagar.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::payables {

QString DataListagem(const QDate& d)
{
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    // The ten cells below hold exactly four year digits, so years outside 1 to 9999 go to Qt's own
    // formatting. An invalid date goes there too and comes back as an empty string.
    if (!d.isValid() || ano < 1 || ano > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
    const auto digito = [](int v) { return QChar(char16_t(u'0' + v)); };
    // Digits are taken by division, so short numbers keep their leading zeros: day 7 gives 0 and
    // 7, and year 987 gives 0, 9, 8, 7.
    const QChar t[10] = {digito(dia / 10),   digito(dia % 10),       u'/', digito(mes / 10),      digito(mes % 10), u'/',
                         digito(ano / 1000), digito(ano / 100 % 10), digito(ano / 10 % 10), digito(ano % 10)};
    return QString(t, 10);
}

namespace {

QString dataPagar(const QDate& d) { return DataListagem(d); }

QComboBox* lista(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// The query must return the code in column 0 and the name in column 1. The entry for all goes in
// first with code 0, so index 0 is the unfiltered choice and the list is not empty even when the
// query returns no rows.
void carrega(QComboBox* c, const QString& todos, const QString& sql, const kvt::db::Params& params = {})
{
    c->clear();
    c->addItem(todos, 0);
    const auto rs = gConexao->AbreRecordset(sql, params);
    for (int i = 0; i < rs.count(); ++i) c->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
}

}  // namespace

QString NomeGrupoEmpresas()
{
    // The value is trimmed before the empty test, so a setting made of blanks also falls back to
    // the default name.
    const QString nome = LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), gArquivoIni).trimmed();
    return nome.isEmpty() ? QStringLiteral("GRUPO X") : nome;
}

// The policy is copied into politica_, so a derived screen may pass a temporary. Its texts are
// still plain pointers and must outlive the screen, as string literals do.
TelaRelatorioPagar::TelaRelatorioPagar(const PoliticaRelatorioPagar& politica, QWidget* parent)
    : TelaRelatorio(QString::fromLatin1(politica.nome), parent), politica_(politica)
{
    setWindowTitle(QString::fromUtf8(politica.titulo));
    setAuditoriaAbertura(false);   // every activation writes its own
    const QString dica = QStringLiteral("Selecione a data pelo calendário.");
    msk_data = kvt::shell::CampoData(this, "msk_data");
    cmd_data = kvt::shell::Botao(this, "cmd_data", QStringLiteral("..."), dica);
    msk_data_i = kvt::shell::CampoData(this, "msk_data_i");
    cmd_data_i = kvt::shell::Botao(this, "cmd_data_i", QStringLiteral("..."), dica);
    msk_data_f = kvt::shell::CampoData(this, "msk_data_f");
    cmd_data_f = kvt::shell::Botao(this, "cmd_data_f", QStringLiteral("..."), dica);
    // An optional field exists only when the policy names it. The rest of the class tests these
    // pointers for null instead of asking the policy again.
    if (politica.rotuloConta) cbo_conta = lista(this, "cbo_conta");
    if (politica.rotuloFornecedor) cbo_fornecedor = lista(this, "cbo_fornecedor");
    if (politica.localCobranca) cboLocalizacaoCobranca = lista(this, "cboLocalizacaoCobranca");
    if (politica.tipoDespesa) cbo_tipo_despesa = lista(this, "cbo_tipo_despesa");
    if (politica.nomeMarca) {
        marca = new QCheckBox(QString::fromUtf8(politica.rotuloMarca), this);
        marca->setObjectName(QString::fromLatin1(politica.nomeMarca));
        marca->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    auto* g = new QGridLayout;
    int linha = 0;
    // Lays out one labelled row. A missing field returns before the row number advances, so the
    // grid has no gaps. A field with a button leaves column 2 to it; one without spans columns 1
    // to 3.
    auto poe = [&](const char* rotulo, QWidget* campo, QWidget* botao) {
        if (!campo) return;
        auto* r = new QLabel(QString::fromUtf8(rotulo), this);
        r->setBuddy(campo);
        g->addWidget(r, linha, 0);
        if (botao) {
            g->addWidget(campo, linha, 1);
            g->addWidget(botao, linha, 2);
        } else {
            g->addWidget(campo, linha, 1, 1, 3);
        }
        ++linha;
    };
    poe(politica.rotuloEmissao, msk_data, cmd_data);
    poe(politica.rotuloInicial, msk_data_i, cmd_data_i);
    poe(politica.rotuloFinal, msk_data_f, cmd_data_f);
    poe(politica.rotuloConta, cbo_conta, nullptr);
    poe(politica.rotuloFornecedor, cbo_fornecedor, nullptr);
    poe("&Localização Cob.", cboLocalizacaoCobranca, nullptr);
    poe("Tipo de Despesa", cbo_tipo_despesa, nullptr);
    if (marca) g->addWidget(marca, linha++, 1, 1, 3);
    g->setColumnStretch(3, 1);
    areaCampos()->addLayout(g);
    // The button comes from the base class, so a screen without preview hides it, and the Enter
    // chain below then ends at the print button instead.
    if (!politica.visualiza) cmd_visualizar->hide();

    // Enter goes down the selection to the button that runs the report, and is dropped.
    QWidget* ordem[] = {msk_data, msk_data_i, msk_data_f, cbo_conta, cbo_fornecedor, cboLocalizacaoCobranca,
                        cbo_tipo_despesa, politica.visualiza ? cmd_visualizar : cmd_imprimir};
    QWidget* anterior = nullptr;
    // Null entries are skipped, so the link goes from one existing field to the next existing one.
    // The check box is not in the array: Enter passes it by.
    for (QWidget* w : ordem) {
        if (!w) continue;
        if (anterior && anterior != cmd_visualizar && anterior != cmd_imprimir) {
            eventos().keyPress(anterior, [w](int& k) {
                if (k != kvt::shell::vbKeyReturn) return;
                k = 0;
                w->setFocus();
            });
            setTabOrder(anterior, w);
        }
        anterior = w;
    }
    // Entering a range date selects its first characters: 2 cover the day, 5 cover day and month,
    // as in 07/03.
    const int selecao = QString::fromLatin1(politica.nome) == u"emissao_conta_pagar_conferencia" ? 2 : 5;
    for (QLineEdit* campo : {msk_data_i, msk_data_f})
        eventos().gotFocus(campo, [campo, selecao] { campo->setSelection(0, selecao); });
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

void TelaRelatorioPagar::CarregaListas()
{
    if (cbo_conta)
        carrega(cbo_conta, QStringLiteral("Todas as Contas"), QStringLiteral("SELECT Codigo, Nome FROM Contas ORDER BY Nome, Codigo"));
    if (cbo_fornecedor) {
        // With suppliers of every company, the same name can come up once per company; Empresa and
        // Codigo in the ORDER BY keep such entries in a fixed order.
        if (politica_.todosFornecedores)
            carrega(cbo_fornecedor, QStringLiteral("Todos os Fornecedores"),
                    QStringLiteral("SELECT Codigo, Nome FROM Fornecedor ORDER BY Nome, Empresa, Codigo"));
        else
            carrega(cbo_fornecedor, QStringLiteral("Todos os Fornecedores"),
                    QStringLiteral("SELECT Codigo, Nome FROM Fornecedor WHERE Empresa = ? ORDER BY Nome, Codigo"), {gEmpresa});
    }
    if (cboLocalizacaoCobranca)
        carrega(cboLocalizacaoCobranca, QStringLiteral("Todas as Localizações de Cobrança"),
                QStringLiteral("SELECT Codigo, Nome FROM Local_Cobrancas ORDER BY Nome, Codigo"));
    if (cbo_tipo_despesa) {
        cbo_tipo_despesa->clear();
        // These codes are compared with the [Tipo de Baixa] column by the settlement listing, so
        // they must match the stored values. Only the order of display is free.
        const std::pair<int, const char*> tipos[] = {{0, "Todas as Despesas"},
                                                     {1, "Baixa Contas à Pagar"},
                                                     {2, "Despesas de Caixa"},
                                                     {3, "Falta de Caixa"},
                                                     {4, "Vale de Funcionário"}};
        for (const auto& [codigo, nome] : tipos) cbo_tipo_despesa->addItem(QString::fromUtf8(nome), codigo);
    }
}

// Each activation is audited; the first one loads the lists and offers the default selection.
void TelaRelatorioPagar::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    if (ativada_) return;
    // Set before the lists load, so an activation arriving in the meantime writes its audit record
    // and returns without loading them twice.
    ativada_ = true;
    CarregaListas();
    const QDate hoje = politica_.hojeDoSistema ? kvt::clock::today() : gDataDef;
    msk_data->setText(dataPagar(hoje));
    QDate inicio, fim;
    // Only UltimosDias counts from hoje. The other cases start from gDataDef, so with
    // hojeDoSistema the emission date and the range can rest on different days.
    switch (politica_.periodo) {
    case PoliticaRelatorioPagar::Periodo::PrimeiroVencimento: {
        cContasPagar cp;
        inicio = cp.BuscaPrimeiroVencimento(gEmpresa, gDataDef);
        // The end counts from the default date, not from the first due date found, so the range
        // may be longer than dias.
        fim = gDataDef.addDays(politica_.dias);
        break;
    }
    case PoliticaRelatorioPagar::Periodo::UltimosDias:
        // Both ends belong to the range: 30 days back from today covers 31 calendar days.
        inicio = hoje.addDays(-politica_.dias);
        fim = hoje;
        break;
    case PoliticaRelatorioPagar::Periodo::Digitacao:
        inicio = fim = gDataDef;
        break;
    case PoliticaRelatorioPagar::Periodo::DiaAnterior:
        inicio = fim = gDataDef.addDays(-1);
        break;
    }
    msk_data_i->setText(dataPagar(inicio));
    msk_data_f->setText(dataPagar(fim));
    for (QComboBox* c : {cbo_conta, cbo_fornecedor, cboLocalizacaoCobranca, cbo_tipo_despesa})
        if (c) c->setCurrentIndex(0);
    if (politica_.focoImprimir) cmd_imprimir->setFocus();
    else msk_data_i->setFocus();
    // Runs last, so an override can replace the dates, list choices and focus set above.
    PrimeiraAtivacao();
}

// Gives the first stop after the dates: account list, supplier list, then the button that runs the
// report. The other two lists are not considered here, unlike in the Enter chain.
QWidget* TelaRelatorioPagar::depoisDasDatas() const
{
    if (cbo_conta) return cbo_conta;
    if (cbo_fornecedor) return cbo_fornecedor;
    return politica_.visualiza ? cmd_visualizar : cmd_imprimir;
}

// The calendar: a range fills the start and the end whichever button opened it; a single date
// the button's own field.
void TelaRelatorioPagar::Calendario(QLineEdit* campo, QWidget* proximo)
{
    // After a whole range both dates are filled, so the focus jumps past them. Any other result
    // moves on to the field that follows the button's own.
    if (kvt::shell::CalendarioDaCaixa(campo, msk_data_i, msk_data_f) == kvt::shell::EscolhaCalendario::Periodo)
        depoisDasDatas()->setFocus();
    else
        proximo->setFocus();
}

void TelaRelatorioPagar::cmd_data_Click() { Calendario(msk_data, msk_data_i); }
void TelaRelatorioPagar::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f); }
void TelaRelatorioPagar::cmd_data_f_Click() { Calendario(msk_data_f, depoisDasDatas()); }

// Checks run in screen order and stop at the first refusal, which names the field to correct. The
// dates are proved valid before they are compared.
bool TelaRelatorioPagar::ValidaCampos()
{
    auto falha = [](QWidget* campo, const QString& texto) {
        return kvt::shell::RecusaCampo(texto, campo, QStringLiteral("Atenção!"));
    };
    if (!emissao().isValid()) return falha(msk_data, QStringLiteral("Informe a data de emissão."));
    if (!inicial().isValid()) return falha(msk_data_i, QStringLiteral("Informe a data inicial."));
    if (!final_().isValid()) return falha(msk_data_f, QStringLiteral("Informe a data final."));
    // Equal dates pass under either wording, so a one-day range is accepted on all these screens.
    if (final_() < inicial())
        return falha(msk_data_f, politica_.finalIgual
                                     ? QStringLiteral("Data final deve ser maior ou igual a ") + msk_data_i->text() + u'.'
                                     : QStringLiteral("Data final deve ser maior que a data inicial."));
    // No chosen entry must be refused here, because codigo would turn it into 0 and the report
    // would silently cover all accounts. The same holds for the lists below.
    if (cbo_conta && cbo_conta->currentIndex() < 0) return falha(cbo_conta, QStringLiteral("Selecione uma conta."));
    if (cbo_fornecedor && cbo_fornecedor->currentIndex() < 0)
        return falha(cbo_fornecedor, QStringLiteral("Selecione um fornecedor."));
    if (cbo_tipo_despesa && cbo_tipo_despesa->currentIndex() < 0)
        return falha(cbo_tipo_despesa, QStringLiteral("Selecione um tipo de despesa."));
    return true;
}

kvt::shell::ImpressoraRelatorio TelaRelatorioPagar::Impressora(bool)
{
    return politica_.relatorioTexto ? kvt::shell::ImpressoraRelatorio::Texto : kvt::shell::ImpressoraRelatorio::Grafica;
}

// The three dates are parsed from the fields on each call, so nothing needs refreshing after an
// edit.
QDate TelaRelatorioPagar::emissao() const { return kvt::shell::DataDoCampo(msk_data); }
QDate TelaRelatorioPagar::inicial() const { return kvt::shell::DataDoCampo(msk_data_i); }
QDate TelaRelatorioPagar::final_() const { return kvt::shell::DataDoCampo(msk_data_f); }

int TelaRelatorioPagar::codigo(const QComboBox* lista)
{
    // A missing list, a list with no choice and the entry for all give the same 0. Callers
    // therefore add a condition only for codes above 0.
    return lista && lista->currentIndex() >= 0 ? lista->currentData().toInt() : 0;
}

QString TelaRelatorioPagar::texto(const QComboBox* lista) { return lista ? lista->currentText() : QString(); }

}  // namespace kvt::payables

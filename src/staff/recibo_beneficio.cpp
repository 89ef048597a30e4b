/*
 * Prints two one-page receipts from one shared form. registraRelatoriosBeneficio registers a
 * template for each, with {f_...} marks whose names match the values MontaPedido puts in a
 * request. ReciboBeneficio holds the date, the employee list and the name box lying over it, and
 * builds the request. Its two subclasses add the middle field, the offered values, the focus order
 * and the checks through virtual hooks. Activation fills an empty form, and Visualizar and
 * Imprimir differ only in the destination they give to Emite. The flag politica_.cesta picks the
 * reference month, the report file and the values belonging to one receipt only.
 */
#include "staff/recibo_beneficio.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "records/cFuncionario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace kvt::staff {

using namespace kvt::shell;

namespace {

// One receipt a page: the company block in the heading, the employee and CPF, then the text.
DefinicaoRelatorio reciboBeneficio(const QString& nome, const QString& titulo, const QStringList& texto)
{
    // The {f_...} marks in the heading and footer stand for entries of PedidoRelatorio::valores
    // under the same names. A mark added here needs a matching insert in MontaPedido.
    DefinicaoRelatorio d;
    d.nome = nome;
    d.titulo = titulo;
    d.linhasPagina = 50;
    d.linhasCabecalho = {QStringLiteral("{f_nome_empresa}  C.N.P.J.: {f_cnpj}"),
                         QStringLiteral("{f_endereco_empresa} - {f_bairro_empresa} - {f_cidade_empresa}/{f_uf_empresa}")};
    // One row whatever the register holds: a name typed without choosing an employee still prints.
    d.consulta = [](const PedidoRelatorio& p) {
        // The inner SELECT 1 yields exactly one row, so the receipt does not depend on any table.
        // Name and CPF travel as bound parameters in the order of the two question marks, and the
        // casts give these bare parameters a type and a length. The name box takes at most 60
        // characters, so a name fits in the 100.
        return ConsultaRelatorio{
            QStringLiteral("SELECT CAST(? AS VARCHAR(100)) AS Funcionario, CAST(? AS VARCHAR(20)) AS CPF FROM (SELECT 1 AS um) x"),
            {p.selecao.value(QStringLiteral("funcionario")).toString(), p.selecao.value(QStringLiteral("cpf")).toString()}};
    };
    // Each campo must equal an alias of the query above.
    d.colunas = {
        {.titulo = QStringLiteral("Funcionário"), .campo = QStringLiteral("Funcionario"), .largura = 56},
        {.titulo = QStringLiteral("C.P.F."), .campo = QStringLiteral("CPF"), .largura = 20},
    };
    // The signature rule, 40 underscores long, with the employee's name printed under it.
    const QString linha(40, u'_');
    d.rodape = texto;
    // The receipt's own text comes first, then the date; the three empty lines after the date
    // leave room to sign.
    d.rodape += {QString(), QStringLiteral("   {f_data}"), QString(), QString(), QString(),
                 QStringLiteral("   ") + linha, QStringLiteral("   {f_funcionario}")};
    return d;
}

}  // namespace

// Both receipts share the builder and differ in name, title and text. f_valor and f_valor_extenso
// are supplied only for the basket, f_quantidade_vale only for the vouchers, so a text can't
// borrow the other receipt's marks without a change in MontaPedido.
void registraRelatoriosBeneficio()
{
    RegistraRelatorio(reciboBeneficio(
        QStringLiteral("lst_cesta_basica"), QStringLiteral("Recibo de Cesta Básica"),
        {QStringLiteral("   Recebi da empresa acima a importância de R$ {f_valor}"), QStringLiteral("   {f_valor_extenso},"),
         QStringLiteral("   referente à cesta básica do mês de {f_mes_ano}")}));
    RegistraRelatorio(reciboBeneficio(
        QStringLiteral("lst_vale_transporte"), QStringLiteral("Recibo de Vale Transporte"),
        {QStringLiteral("   Recebi da empresa acima {f_quantidade_vale} vale(s)-transporte,"),
         QStringLiteral("   para uso no mês de {f_mes_ano}")}));
}

// Counts from the first day of the emission's month, so the day never influences the result, and
// addMonths carries the year. With an offset of -1, 15/01/2005 becomes 01/01/2005, then
// 01/12/2004. With +1, 31/12/2004 gives January 2005. The closing full stop is part of the result
// and ends the receipt's sentence.
QString MesReferenciaBeneficio(const QDate& emissao, int deslocamento)
{
    const QDate mes = QDate(emissao.year(), emissao.month(), 1).addMonths(deslocamento);
    return NomeMesNumero(mes.month()).trimmed() + QStringLiteral(" de ") + QString::number(mes.year()) + u'.';
}

// Borrows the amount-in-words routine and cuts its currency word, plural or singular, off the end.
// The final trim removes the space left before that word. The comparison includes the full stop
// and the capital, so it depends on the exact ending ValorExtenso writes.
QString QuantidadeExtenso(int quantidade)
{
    QString t = ValorExtenso(kvt::Currency(quantidade));
    for (const char* moeda : {"Reais.", "Real."})
        if (t.endsWith(QLatin1String(moeda))) t.chop(int(qstrlen(moeda)));
    return t.trimmed();
}

// Both settings, the name pattern and the report file, must be filled in. If either is blank the
// result is empty, and MontaPedido falls back to the standard file.
QString ReciboCestaAlternativo(const QString& nomeEmpresa)
{
    const QString padrao = LeIni(QStringLiteral("RECIBO CESTA BASICA"), QStringLiteral("Empresas"), gArquivoIni).trimmed();
    const QString arquivo = LeIni(QStringLiteral("RECIBO CESTA BASICA"), QStringLiteral("Relatorio"), gArquivoIni).trimmed();
    if (padrao.isEmpty() || arquivo.isEmpty()) return {};
    // Both sides are put in capitals, so case doesn't matter. The converted wildcard is anchored
    // at both ends and must cover the whole name: "abc*" accepts "Abc Ltda" but not "Nova Abc".
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(padrao.toUpper()));
    return re.match(nomeEmpresa.toUpper()).hasMatch() ? arquivo : QString();
}

// ---------------------------------------------------------------------------------------------

ReciboBeneficio::ReciboBeneficio(const Politica& politica, QWidget* parent)
    : TelaRelatorio(QString::fromLatin1(politica.tela), parent), politica_(politica)
{
    setWindowTitle(QString::fromUtf8(politica.titulo));
    setAuditoriaAbertura(false);   // every activation writes its own opening row
    msk_data = CampoData(this, "msk_data");
    cmd_data = BotaoCalendario(this);
    dbcbo_funcionario = new QComboBox(this);
    dbcbo_funcionario->setObjectName(QStringLiteral("dbcbo_funcionario"));
    txt_funcionario = new QLineEdit(this);
    txt_funcionario->setObjectName(QStringLiteral("txt_funcionario"));
    txt_funcionario->setMaxLength(60);
}

// The opening row is written on every activation, but the fields are filled only while the date is
// not valid. Coming back to the form with a valid date therefore keeps what the user typed and the
// chosen employee. Clearing the date makes the next activation reload the list and offer the
// defaults again.
void ReciboBeneficio::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura);
    if (DataDoCampo(msk_data).isValid()) return;
    CarregaListaFuncionarios(dbcbo_funcionario, gEmpresa, false);
    msk_data->setText(dataOferecida(kvt::clock::today()).toString(QStringLiteral("dd/MM/yyyy")));
    ofereceMeio();
    focoInicial()->setFocus();
}

void ReciboBeneficio::msk_data_KeyPress(int& keyAscii) { EnterPara(keyAscii, campoMeio()); }

void ReciboBeneficio::cmd_data_Click()
{
    DataDoCalendario(msk_data);
    gString.clear();
    focoAposCalendario()->setFocus();
}

// The name box covers the list, so the two act as one field. These handlers pass both widgets to
// the shared helpers when the list gains or loses the focus, and a click on the name box hands the
// focus to the list under it. Enter in either one goes on to the print button.
void ReciboBeneficio::dbcbo_funcionario_GotFocus() { ListaComNomeRecebeFoco(txt_funcionario); }
void ReciboBeneficio::dbcbo_funcionario_LostFocus() { ListaComNomePerdeFoco(dbcbo_funcionario, txt_funcionario, cmd_imprimir); }
void ReciboBeneficio::dbcbo_funcionario_KeyPress(int& keyAscii) { EnterPara(keyAscii, cmd_imprimir); }
void ReciboBeneficio::txt_funcionario_Click() { dbcbo_funcionario->setFocus(); }
void ReciboBeneficio::txt_funcionario_KeyPress(int& keyAscii) { EnterPara(keyAscii, cmd_imprimir); }

// The result is false whether or not the report came out, so it tells the caller nothing about
// success. That shows only in the focus, which moves to the button when Emite reports true.
// Imprimir follows the same rule.
bool ReciboBeneficio::Visualizar()
{
    // A refused field keeps the focus.
    if (Emite(PedidoRelatorio::Destino::Janela)) cmd_visualizar->setFocus();
    return false;
}

bool ReciboBeneficio::Imprimir()
{
    if (Emite(PedidoRelatorio::Destino::Impressora)) cmd_imprimir->setFocus();
    return false;
}

// Collects everything the receipt prints: common values first, then those of the basket or the
// vouchers, then the company block, and last the selection read by the query in reciboBeneficio.
// It repeats no field checks, since ValidaCampos holds the rules for date, amount, quantity and
// name.
PedidoRelatorio ReciboBeneficio::MontaPedido()
{
    PedidoRelatorio p;
    const QDate emissao = DataDoCampo(msk_data);
    // The printed name is the text of the name box, while the CPF comes from the employee chosen
    // in the list. With no choice, or when the employee isn't found, the CPF stays a single space
    // and the receipt shows the name alone.
    const QString nome = txt_funcionario->text();
    QString cpf = QStringLiteral(" ");
    if (dbcbo_funcionario->currentIndex() >= 0) {
        cFuncionario f;
        if (f.LocalizarCodigo(gEmpresa, dbcbo_funcionario->currentData().toInt())) cpf = f.CPF;
    }
    // The basket receipt refers to the month before the emission and the voucher receipt to the
    // month after it. For an emission in March 2005 that is February 2005 for the basket and April
    // 2005 for the vouchers.
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa},
                 {QStringLiteral("f_data_hoje"), msk_data->text()},
                 {QStringLiteral("f_data"), LocalEData(emissao)},
                 {QStringLiteral("f_funcionario"), nome},
                 {QStringLiteral("f_mes_ano"), MesReferenciaBeneficio(emissao, politica_.cesta ? -1 : 1)}};
    if (politica_.cesta) {
        p.arquivo = QStringLiteral("\\VB5\\Kvt\\Data\\lst_cesta_basica.rpt");
        // The alternative receipt is looked up only on SQL Server; with the other database its
        // settings aren't read and the plain file is used.
        if (gSqlServer) {
            const QString alternativo = ReciboCestaAlternativo(gNomeEmpresa);
            p.arquivo = alternativo.isEmpty() ? QStringLiteral("\\VB5\\Kvt\\Data\\SQL_lst_cesta_basica.rpt") : alternativo;
        }
        p.valores.insert(QStringLiteral("f_cpf"), cpf);
        // The amount as the box shows it once left, in figures and in words from the same reading.
        const kvt::Currency valor = ValorDaCaixa(campoMeio()).value_or(kvt::Currency());
        p.valores.insert(QStringLiteral("f_valor"), Format(valor, QStringLiteral("###,###,##0.00")));
        p.valores.insert(QStringLiteral("f_valor_extenso"), u'(' + ValorExtenso(valor) + u')');
    } else {
        // Text that isn't a whole number becomes 0 here, which ValidaCampos refuses.
        const int quantidade = campoMeio()->text().trimmed().toInt();
        p.arquivo = gSqlServer ? QStringLiteral("\\VB5\\Kvt\\Data\\SQL_lst_vale_transporte.rpt")
                               : QStringLiteral("\\VB5\\Kvt\\Data\\lst_vale_transporte.rpt");
        // Prints figures and words from the same number, as in "52 (Cinquenta e Dois)".
        p.valores.insert(QStringLiteral("f_quantidade_vale"),
                         QString::number(quantidade) + QStringLiteral(" (") + QuantidadeExtenso(quantidade) + u')');
    }
    // The company block; a company missing from the register leaves it blank.
    cEmpresa e;
    const bool temEmpresa = e.LocalizarCodigo(gEmpresa);
    p.valores.insert(QStringLiteral("f_cnpj"), temEmpresa ? FormataCnpj(e.CGC.trimmed()) : QString());
    p.valores.insert(QStringLiteral("f_nome_empresa"), temEmpresa ? e.Nome : QString());
    p.valores.insert(QStringLiteral("f_endereco_empresa"), temEmpresa ? e.Endereco : QString());
    p.valores.insert(QStringLiteral("f_bairro_empresa"), temEmpresa ? e.Bairro : QString());
    p.valores.insert(QStringLiteral("f_cidade_empresa"), temEmpresa ? e.Cidade : QString());
    p.valores.insert(QStringLiteral("f_uf_empresa"), temEmpresa ? e.UF : QString());
    // The keys "funcionario" and "cpf" are the ones the query's lambda looks up; renaming one here
    // without the other would print an empty column.
    p.selecao = {{QStringLiteral("empresa"), gEmpresa}, {QStringLiteral("funcionario"), nome},
                 {QStringLiteral("cpf"), cpf}};
    return p;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The grid common to both forms. The labels' buddies and the grid cells need widgets that already
// exist: the base constructor creates the date and employee fields, and the subclass must create
// its middle field before calling this. The ampersand in a label makes an Alt shortcut to its
// buddy.
void montaTela(ReciboBeneficio* t, QLineEdit* meio, const QString& rotuloMeio, QGridLayout* grade)
{
    auto* rotuloData = new QLabel(QStringLiteral("&Data de Emissão"), t);
    rotuloData->setBuddy(t->msk_data);
    auto* rotulo = new QLabel(rotuloMeio, t);
    rotulo->setBuddy(meio);
    auto* rotuloFuncionario = new QLabel(QStringLiteral("&Funcionário"), t);
    rotuloFuncionario->setBuddy(t->dbcbo_funcionario);
    grade->addWidget(rotuloData, 0, 0);
    grade->addWidget(t->msk_data, 0, 1);
    grade->addWidget(t->cmd_data, 0, 2);
    grade->addWidget(rotulo, 1, 0);
    grade->addWidget(meio, 1, 1);
    grade->addWidget(rotuloFuncionario, 2, 0);
    // The name box lies over the list.
    grade->addWidget(t->dbcbo_funcionario, 2, 1, 1, 3);
    grade->addWidget(t->txt_funcionario, 2, 1, 1, 3);
    // The last column takes the spare width, so the date and middle fields keep their size while
    // the employee field, which spans it, grows.
    grade->setColumnStretch(3, 1);
}

}  // namespace

// The base constructor makes the shared fields and calls none of the virtual hooks, which would
// not reach this class yet. The hooks run later from events, when txt_valor exists.
emissao_cesta_basica::emissao_cesta_basica(QWidget* parent)
    : ReciboBeneficio({.tela = "emissao_cesta_basica", .titulo = "Emissão de Recibo de Cesta Básica", .cesta = true}, parent)
{
    txt_valor = Campo(this, "txt_valor");
    txt_valor->setAlignment(Qt::AlignRight);
    kvt::shell::LarguraDoValor(txt_valor);
    auto* grade = new QGridLayout;
    montaTela(this, txt_valor, QStringLiteral("V&alor"), grade);
    areaCampos()->addLayout(grade);
    // Uses the wiring object already attached to this form if there is one, and creates one only
    // otherwise.
    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .gotFocus(txt_valor, [this] { txt_valor_GotFocus(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); })
        .gotFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_GotFocus(); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); })
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .click(txt_funcionario, [this] { txt_funcionario_Click(); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); });
    CentralizaForm(this);
}

// After the calendar the focus skips the amount, which already has an offered value, and goes to
// the employee.
QWidget* emissao_cesta_basica::focoAposCalendario() const { return dbcbo_funcionario; }
QWidget* emissao_cesta_basica::focoInicial() const { return txt_valor; }
// Offers the 15th of the current month. Opened on 10/03/2005, the form shows 15/03/2005, and the
// receipt then refers to February.
QDate emissao_cesta_basica::dataOferecida(const QDate& hoje) const { return QDate(hoje.year(), hoje.month(), 15); }
// The amount offered with each fresh fill of the form; the user can overwrite it. The comma is the
// decimal separator.
void emissao_cesta_basica::ofereceMeio() { txt_valor->setText(QStringLiteral("60,26")); }

// Selecting the whole amount lets the first key typed replace the offered value.
void emissao_cesta_basica::txt_valor_GotFocus() { txt_valor->selectAll(); }

void emissao_cesta_basica::txt_valor_KeyPress(int& keyAscii)
{
    CaixaValorKeyPress(keyAscii);
    // While the name box is visible it covers the list, so Enter must go to it; the list gets the
    // focus only when the box is hidden.
    EnterPara(keyAscii, txt_funcionario->isVisible() ? static_cast<QWidget*>(txt_funcionario) : dbcbo_funcionario);
}

void emissao_cesta_basica::txt_valor_LostFocus()
{
    CaixaValorLostFocus(txt_valor, QStringLiteral("###,###,##0.00"));
}

// A true condition marks a refused field and carries its message and the widget concerned. The
// employee check reads the name box, not the list, so a typed name without a choice passes. The
// amount must be present and also readable as a value.
bool emissao_cesta_basica::ValidaCampos()
{
    return ConfereChecagens({
        {!DataDoCampo(msk_data).isValid(), "Informe a data de emissão.", msk_data},
        {txt_valor->text().trimmed().isEmpty() || !ValorDaCaixa(txt_valor), "Informe o valor.", txt_valor},
        {txt_funcionario->text().trimmed().isEmpty(), "Selecione um funcionario.", dbcbo_funcionario},
    });
}

// ---------------------------------------------------------------------------------------------

emissao_vale_transporte::emissao_vale_transporte(QWidget* parent)
    : ReciboBeneficio({.tela = "emissao_vale_transporte", .titulo = "Emissão de Recibo de Vale Transporte", .cesta = false},
                      parent)
{
    txt_quantidade = Campo(this, "txt_quantidade");
    txt_quantidade->setAlignment(Qt::AlignRight);
    auto* grade = new QGridLayout;
    montaTela(this, txt_quantidade, QStringLiteral("&Quantidade de Vale-Transporte"), grade);
    areaCampos()->addLayout(grade);
    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .keyPress(txt_quantidade, [this](int& k) { txt_quantidade_KeyPress(k); })
        .gotFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_GotFocus(); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); })
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .click(txt_funcionario, [this] { txt_funcionario_Click(); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); });
    CentralizaForm(this);
}

QWidget* emissao_vale_transporte::focoAposCalendario() const { return txt_quantidade; }
QWidget* emissao_vale_transporte::focoInicial() const { return dbcbo_funcionario; }
// Offers the last day of the current month, leap years included: on 10/02/2004 it gives
// 29/02/2004. The vouchers are then for March.
QDate emissao_vale_transporte::dataOferecida(const QDate& hoje) const
{
    return QDate(hoje.year(), hoje.month(), hoje.daysInMonth());
}
void emissao_vale_transporte::ofereceMeio() { txt_quantidade->setText(QStringLiteral("52")); }

void emissao_vale_transporte::txt_quantidade_KeyPress(int& keyAscii)
{
    // Enter is dealt with first and ends the handler, so the digit filter sees only the other
    // keys.
    if (EnterPara(keyAscii, dbcbo_funcionario)) return;
    FiltraTeclaNumero(keyAscii);
}

// Empty text, text that isn't a number and a number too large for an int all convert to 0, so the
// single test for zero or less refuses them together with negative quantities.
bool emissao_vale_transporte::ValidaCampos()
{
    return ConfereChecagens({
        {!DataDoCampo(msk_data).isValid(), "Informe a data de emissão.", msk_data},
        {txt_funcionario->text().trimmed().isEmpty(), "Selecione um funcionario.", dbcbo_funcionario},
        {txt_quantidade->text().trimmed().toInt() <= 0, "Informe a quantidade de vale.", txt_quantidade},
    });
}

}  // namespace kvt::staff

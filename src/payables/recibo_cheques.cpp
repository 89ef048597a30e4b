/*
 * Prints receipts for a range of cheques, taken from either of two cheque tables chosen by the
 * register. The dialog checks its fields, reads the range into a list and passes it with the date
 * to one of two printers. One fills in a ready form and sends a document per receipt; the other
 * draws the whole receipt, frame included, as pages of a single document. The register also
 * decides the window's names, its shortcuts and small shifts of position.
 */
#include "payables/recibo_cheques.h"

#include "payables/cheque_impressao.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"
#include "shell/varneto_calendario.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::payables {

namespace {

void escreveRecibo(kvt::print::Printer& p, double x, double y, const QString& texto)
{
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(texto);
}

QString valorRecibo(const kvt::Currency& v) { return Format(v, QStringLiteral("###,##0.00")); }

}  // namespace

// Reads the cheques of one company with both ends of the range included. An empty list means that
// none matched.
std::vector<ReciboCheque> ChequesDoRecibo(RegistroRecibo registro, int empresa, const QString& inicial, const QString& final_)
{
    // The range is bound: the numbers typed are values, compared as texts as they are stored.
    const QString sql = registro == RegistroRecibo::Folhas
                            ? QStringLiteral(R"(SELECT Valor, Historico, Nome FROM Cheque_Folha
 WHERE Empresa = ? AND Numero >= ? AND Numero <= ?
 ORDER BY Numero, Data)")
                            : QStringLiteral(R"(SELECT Valor, Historico, [Nome do Favorecido] FROM Cheque_Formulario
 WHERE Empresa = ? AND [Numero do Cheque] >= ? AND [Numero do Cheque] <= ?
 ORDER BY [Numero do Cheque], [Data de Emissao])");
    const auto rs = gConexao->AbreRecordset(sql, {empresa, inicial, final_});
    std::vector<ReciboCheque> out;
    // The columns are read by position, so both statements must keep the order amount, history,
    // payee although the tables name them differently.
    for (int r = 0; r < rs.count(); ++r)
        out.push_back({rs.at(r, 0).toCurrency(), rs.at(r, 1).toString(), rs.at(r, 2).toString()});
    return out;
}

// Fills in one form per cheque and closes the document after each. It stops at the first failure,
// tells the user and answers false; receipts closed before that have already gone to the printer.
bool ImprimeReciboFormulario(kvt::print::Printer& p, RegistroRecibo registro, const std::vector<ReciboCheque>& cheques,
                             const QDate& data)
{
    const bool folhas = registro == RegistroRecibo::Folhas;
    // The day is written as a plain number, so the fifth reads 5 and not 05. The text is the same
    // for all receipts and is built once.
    const QString cidadeData = gCidadeEmpresa.trimmed() + QStringLiteral(", ") + QString::number(data.day()) +
                               QStringLiteral(" de ") + Format(data, QStringLiteral("mmmm")) + QStringLiteral(" de ") +
                               QString::number(data.year()) + u'.';
    bool ok = true;
    for (const ReciboCheque& c : cheques) {
        // Units and font are set again for each cheque, because EndDoc has closed the document
        // they were set for.
        p.setScaleMode(kvt::print::vbCentimeters);
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(14);
        // The two registers differ by a few millimetres on paper: the amount stands at 2.7 cm for
        // one and 2.8 cm for the other, and the city and payee lines start at 8 or 10 cm.
        ImprimeCentro(p, valorRecibo(c.valor), 12.1, 18.1, folhas ? 2.7 : 2.8, true);
        ImprimeEsquerda(p, gNomeEmpresa, 4, 18, 4, true);
        p.setFontSize(10);
        ImprimeEsquerda(p, ValorExtenso(c.valor), 4, 18, 5.2, true);
        ImprimeEsquerda(p, c.historico, 4, 18, 7.4, true);
        ImprimeCentro(p, cidadeData, folhas ? 8 : 10, 18, 11.4, true);
        ImprimeCentro(p, c.favorecido, folhas ? 8 : 10, 18, folhas ? 12.6 : 12.8, true);
        if (!p.EndDoc()) {
            AvisaFalhaImpressao(p);
            ok = false;
            break;
        }
    }
    return ok;
}

// Draws complete receipts on blank sheets, one page per cheque, and closes the document once at
// the end. A failure is therefore told once for the whole run. The caller makes sure that the list
// is not empty.
bool ImprimeReciboFolha(kvt::print::Printer& p, const std::vector<ReciboCheque>& cheques, const QDate& data)
{
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    QString mes;
    NomeMes(Format(data, QStringLiteral("dd/mm/yyyy")), mes);
    // The text hangs from y and the frame from t, both 2 cm from the top. The frame then runs from
    // 2 to 12 cm and the cutting line lies at 13.7 cm.
    const double y = 2, t = 2;
    for (size_t i = 0; i < cheques.size(); ++i) {
        const ReciboCheque& c = cheques[i];
        // A page each; none is left blank after the last.
        if (i > 0) p.NewPage();
        p.PSet(0, 0);
        p.setFontSize(14);
        escreveRecibo(p, 15, y + 2, QStringLiteral("R$ ") + valorRecibo(c.valor));
        p.setFontSize(10);
        escreveRecibo(p, 3, y + 3, QStringLiteral("Recebi da empresa, "));
        p.setFontSize(14);
        escreveRecibo(p, 6.3, y + 2.9, gNomeEmpresa);
        p.setFontSize(10);
        escreveRecibo(p, 1, y + 4, QStringLiteral("A quantia supra de "));
        escreveRecibo(p, 4.1, y + 4, ValorExtenso(c.valor));
        escreveRecibo(p, 1, y + 5, QStringLiteral("Proveniente de "));
        escreveRecibo(p, 3.55, y + 5, c.historico);
        escreveRecibo(p, 6, y + 6, gCidadeEmpresa + u',');
        escreveRecibo(p, 7.5, y + 6, u' ' + QString::number(data.day()));
        escreveRecibo(p, 8.5, y + 6, QStringLiteral("de"));
        escreveRecibo(p, 9.5, y + 6, mes);
        escreveRecibo(p, 12, y + 6, QStringLiteral("de"));
        escreveRecibo(p, 13, y + 6, u' ' + QString::number(data.year()));
        escreveRecibo(p, 5, y + 8.6, QString(51, u'_'));
        // Centres the name on the 20 cm width: a name 6 cm wide starts at 7 cm. TextWidth measures
        // in the current font, so the size must be set before this line.
        escreveRecibo(p, (20 - p.TextWidth(c.favorecido)) / 2, y + 9, c.favorecido);
        // The frame, its title and the cutting line.
        p.setFontSize(20);
        p.setDrawWidth(8);
        escreveRecibo(p, (20 - p.TextWidth(QStringLiteral("R E C I B O"))) / 2, t + 0.8, QStringLiteral("R E C I B O"));
        p.Line(0, t, 20, t);
        p.Line(0, t + 10, 20, t + 10);
        p.Line(0, t, 0, t + 10);
        p.Line(20, t, 20, t + 10);
        p.setDrawWidth(1);
        p.Line(0, t + 11.7, 20, t + 11.7);
        // Puts back the small font and a thinner line, so the next page does not begin with those
        // of the title and frame.
        p.setFontSize(10);
        p.setDrawWidth(4);
    }
    if (p.EndDoc()) return true;
    AvisaFalhaImpressao(p);
    return false;
}

// Builds the dialog for one register. The object name set here is also the name under which the
// audit rows are written, so it must be in place before the form is activated.
emissao_recibo_cheques::emissao_recibo_cheques(RegistroRecibo registro, QWidget* parent)
    : QDialog(parent), registro_(registro)
{
    using kvt::shell::Botao;
    using kvt::shell::Campo;
    const bool folhas = registro == RegistroRecibo::Folhas;
    setObjectName(folhas ? QStringLiteral("frm_emissao_recibo_folhas") : QStringLiteral("frm_emissao_recibo_formulario"));
    setWindowTitle(folhas ? QStringLiteral("Emissão dos Recibos (Folhas)") : QStringLiteral("Emissão dos Recibos (Formulário)"));
    msk_data_emissao = kvt::shell::CampoData(this, "msk_data_emissao");
    cmd_data_emissao = Botao(this, "cmd_data_emissao", QStringLiteral("..."));
    txt_cheque_inicial = Campo(this, "txt_cheque_inicial");
    txt_cheque_final = Campo(this, "txt_cheque_final");
    chk_formulario = new QCheckBox(QStringLiteral("&Recibo em Formulário"), this);
    chk_formulario->setObjectName(QStringLiteral("chk_formulario"));
    // The ready form is the default; clearing the box selects the drawn receipt.
    chk_formulario->setChecked(true);
    cmd_imprimir = Botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprime (F6)"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"));

    auto* g = new QGridLayout;
    const std::tuple<const char*, const char*, QWidget*, QWidget*> linhas[] = {
        {"&Data de Emissão", "Data de Emissão", msk_data_emissao, cmd_data_emissao},
        {"&Cheque Inicial", "Cheque Inicial", txt_cheque_inicial, nullptr},
        {"Cheque &Final", "Cheque Final", txt_cheque_final, nullptr}};
    int linha = 0;
    for (const auto& [comAtalho, semAtalho, campo, botao] : linhas) {
        // Only the register of sheets has letters marked for Alt in its labels; the buddy is what
        // lets such a letter lead to the field.
        auto* l = new QLabel(QString::fromUtf8(folhas ? comAtalho : semAtalho), this);
        l->setBuddy(campo);
        g->addWidget(l, linha, 0);
        g->addWidget(campo, linha, 1);
        if (botao) g->addWidget(botao, linha, 2);
        ++linha;
    }
    g->addWidget(chk_formulario, linha, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmd_imprimir);
    botoes->addWidget(cmd_sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(g);
    raiz->addLayout(botoes);

    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(msk_data_emissao, [this] { msk_data_emissao_GotFocus(); })
        .gotFocus(txt_cheque_inicial, [this] { txt_cheque_inicial_GotFocus(); })
        .gotFocus(txt_cheque_final, [this] { txt_cheque_final_GotFocus(); })
        .keyPress(txt_cheque_inicial, [this](int& k) { txt_cheque_inicial_KeyPress(k); })
        .keyPress(txt_cheque_final, [this](int& k) { txt_cheque_final_KeyPress(k); })
        .click(cmd_data_emissao, [this] { cmd_data_emissao_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
    // The two cheque boxes are missing here because their own handlers treat Enter before
    // filtering the digits.
    const std::pair<QWidget*, QWidget*> ordem[] = {{msk_data_emissao, txt_cheque_inicial}, {chk_formulario, msk_data_emissao}};
    for (const auto& [de, para] : ordem) {
        QWidget* proximo = para;
        w->keyPress(de, [proximo](int& k) {
            if (k != 13) return;
            k = 0;
            proximo->setFocus();
        });
    }
}

void emissao_recibo_cheques::Form_Load()
{
    // Takes back one wait cursor that the opener may have set; without one the call does nothing.
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
}

void emissao_recibo_cheques::Form_Activate()
{
    GravaAuditoria(1, objectName(), kvt::shell::AuditoriaAbertura, QString());
    // A valid date marks a form already in use: coming back to it keeps the date and the focus.
    // Only a form without one gets the working date and starts at the first cheque.
    if (kvt::shell::DataDoCampo(msk_data_emissao).isValid()) return;
    msk_data_emissao->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
    txt_cheque_inicial->setFocus();
}

void emissao_recibo_cheques::Form_Unload(int&)
{
    // Unloading can be reported more than once; the flag keeps the closing row to one per window.
    if (descarregada_) return;
    descarregada_ = true;
    GravaAuditoria(1, objectName(), kvt::shell::AuditoriaFechamento, QString());
}

void emissao_recibo_cheques::Form_KeyDown(int& keyCode, int shift)
{
    // F6 counts only without Shift, Ctrl or Alt. Setting the key to 0 keeps it from being handled
    // further.
    if (keyCode != kvt::shell::vbKeyF6 || shift != 0) return;
    keyCode = 0;
    kvt::shell::clickByKey(cmd_imprimir);
}

void emissao_recibo_cheques::msk_data_emissao_GotFocus()
{
    // Selects day and month and leaves the year: in 15/03/2005 the next digits typed replace
    // 15/03.
    if (registro_ == RegistroRecibo::Folhas) msk_data_emissao->setSelection(0, 5);
}

void emissao_recibo_cheques::txt_cheque_inicial_GotFocus()
{
    if (registro_ == RegistroRecibo::Folhas) txt_cheque_inicial->selectAll();
}

void emissao_recibo_cheques::txt_cheque_final_GotFocus()
{
    if (registro_ == RegistroRecibo::Folhas) txt_cheque_final->selectAll();
}

// Enter moves on and is consumed before the filter, which is meant for the characters of the
// number.
void emissao_recibo_cheques::txt_cheque_inicial_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        txt_cheque_final->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void emissao_recibo_cheques::txt_cheque_final_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_imprimir->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void emissao_recibo_cheques::cmd_data_emissao_Click()
{
    msk_data_emissao->setText(kvt::shell::EscolheNoCalendario(msk_data_emissao->text()).value(0));
    txt_cheque_inicial->setFocus();
}

// Reports the first problem in a message, puts the focus on its field and answers false.
bool emissao_recibo_cheques::ValidaCampos()
{
    const auto falta = [](const char* texto, QWidget* foco) {
        kvt::ui::MsgBox(QString::fromUtf8(texto), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        foco->setFocus();
        return false;
    };
    if (!kvt::shell::DataDoCampo(msk_data_emissao).isValid()) return falta("Informe a data de emissão.", msk_data_emissao);
    // Read as a 64-bit number, so a long cheque number does not overflow and count as missing. An
    // empty box and one with only zeros both give 0 and are refused.
    if (SomenteNumeros(txt_cheque_inicial->text()).toLongLong() <= 0)
        return falta("Informe o número inicial.", txt_cheque_inicial);
    if (SomenteNumeros(txt_cheque_final->text()).toLongLong() <= 0) return falta("Informe o número final.", txt_cheque_final);
    // Compared as texts, as the numbers are stored: "10" comes before "9".
    if (txt_cheque_final->text() < txt_cheque_inicial->text())
        return falta("Número final deve ser maior que o número inicial.", txt_cheque_final);
    return true;
}

// Checks, lets the printer be chosen, then reads and prints. The printer has to be chosen before
// ::Printer() is used. The cheque numbers are passed as typed, since the query compares them as
// texts.
void emissao_recibo_cheques::cmd_imprimir_Click()
{
    if (!ValidaCampos()) return;
    EscolheImpressoraLaser(this);
    GravaAuditoria(1, objectName(), kvt::shell::AuditoriaImprimir, QString());
    const std::vector<ReciboCheque> cheques =
        ChequesDoRecibo(registro_, gEmpresa, txt_cheque_inicial->text(), txt_cheque_final->text());
    const QDate data = kvt::shell::DataDoCampo(msk_data_emissao);
    if (!cheques.empty()) {
        // The answers of both functions can be ignored because they have already told the user
        // about a failure.
        if (chk_formulario->isChecked()) ImprimeReciboFormulario(::Printer(), registro_, cheques, data);
        else ImprimeReciboFolha(::Printer(), cheques, data);
    }
    cmd_sair->setFocus();
}

// Leaves through the event wiring rather than closing the dialog directly, as the unload handler
// is registered there.
void emissao_recibo_cheques::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

}  // namespace kvt::payables

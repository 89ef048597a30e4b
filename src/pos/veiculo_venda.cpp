/*
 * Gets the vehicle of a sale and checks the consumer's document, leaving the caller to keep the
 * results. The vehicle comes either from the customer's registered ones, offered in a chooser, or
 * from a plate and odometer typed in a small dialog. Both dialogs talk through the global gString,
 * as fields that each end in "|@|": a request goes in before the modal call and the answer is read
 * after it. An empty gString means no answer, so it has to be read before another dialog writes
 * there. The typed answer is then merged into the coupon's plate by AplicaRespostaPlaca.
 */
#include "pos/veiculo_venda.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cVeiculoCliente.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>
#include <optional>

namespace kvt::pos {

using kvt::ui::MsgBox;
using namespace kvt::shell;

void registraDialogosVeiculo()
{
    // The factory builds a new dialog at each call, so no typed text survives from one use to the
    // next.
    registraTela(QStringLiteral("InformaPlacaKM"), [] { return new InformaPlacaKM(); });
}

// --- Plate and odometer -----------------------------------------------------------------------------

namespace {
// A whole number of the dialog (the odometer's thousands dots dropped); nothing when it is not one.
std::optional<int> inteiro(const QString& campo)
{
    // "12.345" gives 12345. Empty text fails the conversion, so callers test for an empty field
    // first and treat it as "not given".
    QString t = campo.trimmed();
    t.remove(QLatin1Char('.'));
    bool ok = false;
    // Read in 64 bits so that the range test below sees the real value: 3000000000 is refused
    // instead of wrapping to a negative int.
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < 0 || v > std::numeric_limits<int>::max()) return std::nullopt;
    return int(v);
}
}  // namespace

bool AplicaRespostaPlaca(const QString& resposta, PlacaVeiculo& placa)
{
    const QString letras = RetiraCampo(resposta, 1).trimmed();
    const QString numero = RetiraCampo(resposta, 2).trimmed();
    const QString km = RetiraCampo(resposta, 3).trimmed();
    // The changes go to a copy, assigned at the end: with a good number and a bad odometer the
    // coupon keeps its old plate whole. For "ABC|@|0007|@|12.345|@|" the result is ABC, 7 and
    // 12345; for "|@||@|500|@|" just the odometer changes.
    PlacaVeiculo nova = placa;
    if (!letras.isEmpty()) nova.letras = letras;
    if (!numero.isEmpty()) {
        const auto n = inteiro(numero);
        if (!n) return false;
        nova.numero = *n;
    }
    if (!km.isEmpty()) {
        const auto k = inteiro(km);
        if (!k) return false;
        nova.kilometragem = *k;
    }
    placa = nova;
    return true;
}

QString TextoPlaca(const PlacaVeiculo& placa)
{
    // A number of 0 stands for "none" and leaves the part after the dash blank: 7 gives
    // "ABC-0007", 0 gives "ABC-".
    return placa.letras + u'-' + (placa.numero > 0 ? Format(placa.numero, QStringLiteral("0000")) : QString());
}

QString TextoPlacaObservacao(const PlacaVeiculo& placa)
{
    // Unlike TextoPlaca, nothing is padded or left out here: a number or odometer of 0 is written
    // as "0".
    return QStringLiteral("Placa: ") + placa.letras + u'-' + QString::number(placa.numero) + QStringLiteral(" KM: ") +
           QString::number(placa.kilometragem);
}

// --- The customer's vehicle --------------------------------------------------------------------------

int EscolheVeiculoCliente(int codigoCliente)
{
    cVeiculoCliente v;
    // A customer without vehicles gets 0 with no dialog and no message.
    if (!v.ExisteVeiculo(codigoCliente)) return 0;
    auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Codigo do Veiculo], Nome, Cor, Ano, [Placa Letra], [Placa Numero] FROM VeiculoCliente"
                       " WHERE [Codigo do Cliente] = ? ORDER BY Nome"),
        {codigoCliente});
    // An empty list must not reach the chooser, because the loop below ends just when something
    // has been chosen.
    if (rs.count() == 0) return 0;
    // Each vehicle adds two fields, its code and one descriptive text, such as "7|@|Van, Azul,
    // 2010, ABC-1234|@|". The code comes first because it is what the answer is read for.
    QString lista;
    for (int i = 0; i < rs.count(); ++i)
        lista += rs.at(i, QStringLiteral("Codigo do Veiculo")).toString() + QStringLiteral("|@|") +
                 rs.at(i, QStringLiteral("Nome")).toString().trimmed() + QStringLiteral(", ") +
                 rs.at(i, QStringLiteral("Cor")).toString().trimmed() + QStringLiteral(", ") +
                 rs.at(i, QStringLiteral("Ano")).toString() + QStringLiteral(", ") +
                 rs.at(i, QStringLiteral("Placa Letra")).toString() + u'-' + rs.at(i, QStringLiteral("Placa Numero")).toString() +
                 QStringLiteral("|@|");
    const QString pedido = QStringLiteral("Selecione o Veículo Desejado|@|") + QString::number(rs.count()) + QStringLiteral("|@|") + lista;
    // The chooser comes back until a vehicle is chosen.
    do {
        // The request is written again on each pass, since it was an empty gString that sent the
        // loop round.
        gString = pedido;
        opcaoGeral escolha;
        kvt::ui::ShowModal(&escolha);
    } while (gString.isEmpty());
    // Text that is not a number becomes 0 here and is left to the lookup below to refuse.
    const int codigo = RetiraGString(1).trimmed().toInt();
    gString.clear();
    // The lookup takes the customer with the code, so a code is accepted just when it is found for
    // this customer.
    if (!v.LocalizarCodigo(codigoCliente, codigo)) {
        MsgBox(QStringLiteral("Veículo de cliente não foi localizado!"), kvt::ui::vbInformation, QStringLiteral("Dados Incompleto!"));
        return 0;
    }
    return codigo;
}

// --- CPF / CNPJ ---------------------------------------------------------------------------------------

bool ValidaCpfCnpj(const QString& texto)
{
    const QString digitos = SomenteNumeros(texto);
    const QString titulo = QStringLiteral("Dados Inválido!");
    // The test is on the digits, so a box holding nothing but punctuation passes like an empty
    // one.
    if (digitos.isEmpty()) return true;
    // The count of digits alone decides which check runs: 11 for a CPF, 14 for a CNPJ, and other
    // lengths are refused without a check-digit test. Each refusal is told here, so callers need
    // no message of their own.
    if (digitos.size() == 11) {
        if (ValidaCpf(digitos)) return true;
        MsgBox(QStringLiteral("CPF Inválido, conforme cálculo de dígito."), kvt::ui::vbCritical, titulo);
        return false;
    }
    if (digitos.size() == 14) {
        if (ValidaCnpj(digitos)) return true;
        MsgBox(QStringLiteral("CNPJ Inválido, conforme cálculo de dígito."), kvt::ui::vbCritical, titulo);
        return false;
    }
    MsgBox(QStringLiteral("Quantidade de dígitos inválido para CNPJ ou CPF."), kvt::ui::vbCritical, titulo);
    return false;
}

// --- Dialog ------------------------------------------------------------------------------------------

namespace {
QLineEdit* caixa(QWidget* pai, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // The limits match the handlers: 3 and 4 are the lengths at which the plate boxes pass the
    // focus on, and 11 holds an odometer with its dots, "999.999.999".
    e->setMaxLength(tamanho);
    return e;
}
QPushButton* botao(QWidget* pai, const char* nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a QDialog an auto-default button is pressed by Enter in a text box; here Enter has to
    // move to the next box instead.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

// The children are created in the order of their declaration, which is also Qt's default tab
// order: letters, number, odometer, Ok, Cancel.
InformaPlacaKM::InformaPlacaKM(QWidget* parent)
    : QDialog(parent),
      txtPlacaLetra(caixa(this, "txtPlacaLetra", 3)),
      txtPlacaNumero(caixa(this, "txtPlacaNumero", 4)),
      txtKM(caixa(this, "txtKM", 11)),
      cmd_ok(botao(this, "cmd_ok", QStringLiteral("&Ok"))),
      cmd_cancelar(botao(this, "cmd_cancelar", QStringLiteral("&Cancelar")))
{
    setObjectName(QStringLiteral("InformaPlacaKM"));
    setWindowTitle(QStringLiteral("Informa Placa e KM de Veículo"));
    auto* placa = new QHBoxLayout;
    placa->addWidget(txtPlacaLetra);
    placa->addWidget(txtPlacaNumero);
    auto* form = new QFormLayout;
    auto* rotuloPlaca = new QLabel(QStringLiteral("&Placa"), this);
    rotuloPlaca->setBuddy(txtPlacaLetra);
    form->addRow(rotuloPlaca, placa);
    form->addRow(QStringLiteral("&KM"), txtKM);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    // The wiring belongs to the dialog, and the closing handlers find it again through
    // EventWiring::of(this).
    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(txtPlacaLetra, [this] { txtPlacaLetra_GotFocus(); })
        .keyPress(txtPlacaLetra, [this](int& k) { txtPlacaLetra_KeyPress(k); })
        .keyUp(txtPlacaLetra, [this](int& k, int s) { txtPlacaLetra_KeyUp(k, s); })
        .gotFocus(txtPlacaNumero, [this] { txtPlacaNumero_GotFocus(); })
        .keyPress(txtPlacaNumero, [this](int& k) { txtPlacaNumero_KeyPress(k); })
        .keyUp(txtPlacaNumero, [this](int& k, int s) { txtPlacaNumero_KeyUp(k, s); })
        .gotFocus(txtKM, [this] { txtKM_GotFocus(); })
        .keyPress(txtKM, [this](int& k) { txtKM_KeyPress(k); })
        .lostFocus(txtKM, [this] { txtKM_LostFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar);
}

void InformaPlacaKM::Form_Load()
{
    CentralizaForm(this);
    setCursor(Qt::ArrowCursor);
    // The boxes start empty even when the coupon has a plate; a box left so keeps the coupon's
    // value when the answer is applied.
    txtPlacaLetra->clear();
    txtPlacaNumero->clear();
    txtKM->clear();
}

void InformaPlacaKM::Form_KeyDown(int& k, int)
{
    // The key is zeroed before the click so that it is not handled a second time.
    if (k == vbKeyF11) {
        k = 0;
        kvt::shell::clickByKey(cmd_ok);
    } else if (k == vbKeyF12) {
        k = 0;
        kvt::shell::clickByKey(cmd_cancelar);
    }
}

void InformaPlacaKM::txtPlacaLetra_GotFocus() { txtPlacaLetra->selectAll(); }

void InformaPlacaKM::txtPlacaLetra_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        // Enter moves on even with fewer than three letters. Code 8, Backspace, skips the filter
        // so that it can still erase.
        txtPlacaNumero->setFocus();
    } else if (k != 8) {
        FiltraTeclaLetra(k);
    }
}

// The letters and the number are typed in one go: a full box hands the keys on to the next.
void InformaPlacaKM::txtPlacaLetra_KeyUp(int&, int)
{
    // Tested on key release, when the typed character is already in the text. The focus test keeps
    // a late release from moving the focus again after Enter has moved it.
    if (txtPlacaLetra->hasFocus() && txtPlacaLetra->text().size() >= 3) txtPlacaNumero->setFocus();
}

void InformaPlacaKM::txtPlacaNumero_GotFocus() { txtPlacaNumero->selectAll(); }

void InformaPlacaKM::txtPlacaNumero_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        txtKM->setFocus();
    } else if (k != 8) {
        FiltraTeclaNumero(k);
    }
}

void InformaPlacaKM::txtPlacaNumero_KeyUp(int&, int)
{
    if (txtPlacaNumero->hasFocus() && txtPlacaNumero->text().size() >= 4) txtKM->setFocus();
}

void InformaPlacaKM::txtKM_GotFocus() { txtKM->selectAll(); }

void InformaPlacaKM::txtKM_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        cmd_ok->setFocus();
    } else if (k != 8) {
        FiltraTeclaNumero(k);
    }
}

void InformaPlacaKM::txtKM_LostFocus()
{
    QString t = txtKM->text();
    // Dots are dropped before formatting, so leaving the box twice gives the same text: 12345
    // becomes "12.345" and stays so. Zero or unreadable text is left as typed.
    t.remove(QLatin1Char('.'));
    const qlonglong v = t.toLongLong();
    if (v > 0) txtKM->setText(Format(v, QStringLiteral("###,###,##0")));
}

void InformaPlacaKM::cmd_ok_Click()
{
    // The separators are written even when all boxes are empty, so Ok gives a non-empty gString
    // and can be told from Cancel. The values go out as typed; AplicaRespostaPlaca does the
    // checking.
    gString = txtPlacaLetra->text() + QStringLiteral("|@|") + txtPlacaNumero->text() + QStringLiteral("|@|") + txtKM->text() +
              QStringLiteral("|@|");
    EventWiring::of(this)->unloadMe();
}

void InformaPlacaKM::cmd_cancelar_Click()
{
    // The empty gString is what tells the caller that the dialog was cancelled.
    gString.clear();
    EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::pos

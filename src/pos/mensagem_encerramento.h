#pragma once
// The free texts of a coupon's closing on the fiscal printer, built on 48-column templates: the
// closing message printed under the payment lines (buyer, vehicle, observations, promotional
// lines, signature block), the customer copy of a credit-note sale printed as a management report
// on the automation screens, and the linked voucher of the typed-items screen. Pure functions:
// they read only what they are given.

#include "pos/fechamento_cupom.h"

#include <QString>
#include <QStringList>

namespace kvt::pos {

// `modelo` with `valor` written from column `coluna` (1-based): at most `maximo` characters, never
// making the line longer.
QString EscreveNaColuna(QString modelo, int coluna, const QString& valor, int maximo);
// A 48-column line holding `texto` from column 1 (cut at 48).
QString Linha48(const QString& texto);

// The pieces of the templates.
QString PecaCodigoInterno(int codigoCliente);
QString PecaCpf(const QString& cpf);
QString PecaCpfIe(const QString& cpf, const QString& inscricaoEstadual);   // 49 columns
QString PecaNome(const QString& nome, int coluna = 9);
QString PecaEndereco(const QString& endereco);
QString PecaBairro(const QString& bairro, const QString& cidade);
QString PecaEnderecoLongo(const QString& endereco);
QString PecaBairroLongo(const QString& bairro, const QString& cidade, const QString& estado);
QString PecaPlacaCurta(const QString& placa);        // 18 columns
QString PecaKmCurto(const QString& kilometragem);    // 32 columns
QString PecaPlacaKm(const QString& placa, const QString& kilometragem);
QStringList PecasVeiculo(const VeiculoCupom& v);     // one or two lines
QStringList PecasAssinatura();                       // the three lines of the signature block
QString PecaMarcaAssinatura();
QString PecaFormularioVeiculo();
QString PecaFormularioPlaca();
// The column a name of length L is centred at: 4 + (40 − L) ÷ 2, halves to the even number;
// a name too long for it starts at column 1.
int ColunaCentralizada(int comprimento);
QString PecaNomeCentralizado(const QString& razaoSocial);

// What the closing message is made of, read when it is built.
struct DadosMensagem {
    QString prefixo;                   // the approximate-tax line, or empty
    int codigoCliente = 0;             // above 0: the sale has a customer
    bool imprimeDadosCupom = false;    // the customer's ImprimeDadosCupom
    QString razaoSocial, endereco, bairro, cidade, estado, inscricaoEstadual;
    QString cpf, nomeCliente, observacao, observacao2, placa, kilometragem;
    VeiculoCupom veiculo;              // codigo above 0: a vehicle was chosen
    bool docVinculado = true;          // A, N: linked-document option
    QString mensagemEspecial1, mensagemEspecial2;   // the promotional parameters (blank: none)
};

// Which brand and screen the message is composed for.
enum class ComposicaoMensagem {
    BematechAutomacao,   // BEMATECH on the two automation screens
    Manual,              // BEMATECH (own or shared) and DARUMA on the typed-items screen
    DarumaAutomacao,     // DARUMA on the two automation screens
    QuickElgin,          // QUICK on every screen, ELGIN on the typed-items screen
    Schalter,            // one printed line per piece, no prefix
    Mecaf,               // one text, no prefix
};

struct MensagemEncerramento {
    QString prefixo;          // empty on SCHALTER and MECAF
    QStringList pecas;
    bool limpaCpfNome = false;   // the screen's txt_cpf and txt_nome_cliente are emptied
    QString texto() const { return prefixo + pecas.join(QString()); }
};

MensagemEncerramento MontaMensagemEncerramento(ComposicaoMensagem composicao, const DadosMensagem& dados);

// --- Customer copy of a credit-note sale (automation screens) and linked voucher (typed items)

// The separator printed before copy k (k above 1).
QString SeparadorVia(int k);
// The coupon's items as the coupon text view shows them (lines separated by CR LF): from its
// fifth line to its last but one, each on 48 columns, up to the "T O T A L " line, which reads
// "S O M A   ".
QString CorpoViaCliente(const QString& textoCupom);
// The signature text closing each copy.
QString AssinaturaViaCliente(const QString& razaoSocial, const QString& placa, const QString& kilometragem,
                             int codigoOperador, const QString& nomeOperador);
// The member line of the voucher: the plate form for an ordinary customer (tipoCliente 1);
// otherwise the member's name as a plate ("ABC 1234 …") or as the one responsible.
QString LinhaConveniado(int tipoCliente, const QString& nomeConveniado);
QString TextoComprovanteVinculado(const QString& razaoSocial, int tipoCliente, const QString& nomeConveniado,
                                  int codigoOperador, const QString& nomeOperador);

}  // namespace kvt::pos

/*
 * Builds the fixed-column text that closes a fiscal coupon, and the texts of the customer copy and
 * the linked voucher. EscreveNaColuna overlays a value on a blank or labelled model without
 * changing the model's length, and the Peca functions use it to make one printed row each, mostly
 * 48 columns wide. MontaMensagemEncerramento picks and orders those rows by composition and
 * returns them as a list with a prefix and a flag. The copy and voucher functions join rows into
 * one string without line breaks, so their layout depends on the row widths. Nothing here prints
 * or keeps state between calls.
 */
#include "pos/mensagem_encerramento.h"

#include "platform/format.h"

#include <cmath>

namespace kvt::pos {

namespace {

// The last argument of leftJustified also cuts, so the result has exactly largura characters even
// when the label is longer.
QString comBrancos(const char* inicio, int largura) { return QString::fromUtf8(inicio).leftJustified(largura, u' ', true); }

// These texts are spaced to 48 characters, trailing blanks included. They are joined without line
// breaks, so shortening one would shift everything printed after it.
const QString kAssinatura1 = QStringLiteral("    Recebi(emos) a(s) mercadoria(s) deste Cupom ");
const QString kAssinatura2 = QStringLiteral("Fiscal e Pagarei(emos) a Importância acima.     ");
const QString kMarca = QStringLiteral("   X________________________________________    ");
const QString kFormularioVeiculo = QStringLiteral("Veiculo.: __________________________            ");
const QString kFormularioPlaca = QStringLiteral("Placa...: ______  ________   KM.:_____________  ");
const QString kBranco48(48, u' ');

// Only a zero-length text counts as empty; a text of blanks is still printed by the tests that use
// this.
bool vazio(const QString& t) { return t.isEmpty(); }

// The number a text begins with, read as the system's Val reads it: blanks skipped, digits up to
// the first other character.
bool numeroAcimaDeZero(const QString& t)
{
    // The first non-zero digit settles the answer: "0012" gives true at the 1, while "ISENTO",
    // "000" and an empty text give false.
    for (const QChar ch : t) {
        if (ch == u' ') continue;
        if (!ch.isDigit()) return false;
        if (ch != u'0') return true;
    }
    return false;
}

}  // namespace

// Columns count from 1. The value overwrites the model in place and is cut to the field or to the
// room left, so the row keeps its width; where the value is shorter, the model's own characters
// stay visible after it.
QString EscreveNaColuna(QString modelo, int coluna, const QString& valor, int maximo)
{
    if (coluna < 1) coluna = 1;
    const int inicio = coluna - 1;
    if (inicio >= modelo.size()) return modelo;
    // The smallest of three limits wins: a 50-character value at column 9 of a 48-column model
    // with maximo 40 writes 40 characters, ending at column 48.
    const int n = std::min({int(valor.size()), maximo, int(modelo.size()) - inicio});
    if (n > 0) modelo.replace(inicio, n, valor.left(n));
    return modelo;
}

QString Linha48(const QString& texto) { return EscreveNaColuna(kBranco48, 1, texto, 48); }

QString PecaCodigoInterno(int codigoCliente)
{
    return EscreveNaColuna(comBrancos("Codigo Interno:", 48), 17, Format(codigoCliente, QStringLiteral("000000")), 6);
}
QString PecaCpf(const QString& cpf) { return EscreveNaColuna(comBrancos("CPF/CNPJ:", 48), 11, cpf, 20); }
QString PecaCpfIe(const QString& cpf, const QString& inscricaoEstadual)
{
    QString l = EscreveNaColuna(comBrancos("CPF/CNPJ.:", 49), 11, cpf, 20);
    // The state registration appears only when it starts with a number above zero. "IE:" plus at
    // most 16 characters makes the 19 that the field holds, columns 30 to 48.
    if (numeroAcimaDeZero(inscricaoEstadual))
        l = EscreveNaColuna(l, 30, QStringLiteral("IE:") + inscricaoEstadual.left(16), 19);
    return l;
}
QString PecaNome(const QString& nome, int coluna) { return EscreveNaColuna(comBrancos("NOME..:", 48), coluna, nome, 40); }
QString PecaEndereco(const QString& endereco) { return EscreveNaColuna(comBrancos("END.:", 48), 7, endereco, 40); }
QString PecaBairro(const QString& bairro, const QString& cidade)
{
    return EscreveNaColuna(kBranco48, 1, bairro + QStringLiteral(" - ") + cidade, 48);
}
// The longer form starts right after its four-character label and takes 44 characters, reaching
// column 48; PecaBairroLongo starts at the same column 5 so both rows line up.
QString PecaEnderecoLongo(const QString& endereco) { return EscreveNaColuna(comBrancos("END:", 48), 5, endereco, 44); }
QString PecaBairroLongo(const QString& bairro, const QString& cidade, const QString& estado)
{
    return EscreveNaColuna(kBranco48, 5,
                           bairro.trimmed() + QStringLiteral(" - ") + cidade.trimmed() + QStringLiteral(" - ") + estado.trimmed(), 44);
}
// This piece is 18 columns wide and PecaKmCurto 32, unlike the 48-column rows; each is added only
// when its own value is present.
QString PecaPlacaCurta(const QString& placa) { return EscreveNaColuna(comBrancos("PLACA..:", 18), 10, placa, 8); }
QString PecaKmCurto(const QString& kilometragem) { return EscreveNaColuna(comBrancos("KM..:", 32), 7, kilometragem, 10); }
QString PecaPlacaKm(const QString& placa, const QString& kilometragem)
{
    // The plate takes columns 9 to 16 and the mileage 37 to 48, so both offsets depend on the
    // exact spacing of this model.
    QString l = QStringLiteral("PLACA.:             KILOMETRAGEM..:             ");
    l = EscreveNaColuna(l, 9, placa, 8);
    return EscreveNaColuna(l, 37, kilometragem, 12);
}

QStringList PecasVeiculo(const VeiculoCupom& v)
{
    const QString placa = v.placaLetra + u'-' + QString::number(v.placaNumero);
    const QString ano = QString::number(v.ano);
    const QString t = v.nome.trimmed() + QStringLiteral(", ") + v.cor.trimmed() + QStringLiteral(", ") + ano +
                      QStringLiteral(", ") + placa;
    const QString veiculo = comBrancos("VEICULO:", 48);
    // Name, colour, year and plate share one row while they fit the 40 columns after the label.
    // With a 20-character name, a 6-character colour and an 8-character plate the text has 44, so
    // it splits into name with year and colour with plate.
    if (t.size() <= 40) return {EscreveNaColuna(veiculo, 9, t, 40)};
    return {EscreveNaColuna(veiculo, 9, v.nome.trimmed() + QStringLiteral(", ") + ano, 40),
            EscreveNaColuna(comBrancos("COR/PLC:", 48), 9, v.cor.trimmed() + QStringLiteral(", ") + placa, 40)};
}

QStringList PecasAssinatura() { return {kAssinatura1, kAssinatura2, kMarca}; }
QString PecaMarcaAssinatura() { return kMarca; }
QString PecaFormularioVeiculo() { return kFormularioVeiculo; }
QString PecaFormularioPlaca() { return kFormularioPlaca; }

int ColunaCentralizada(int comprimento)
{
    // (40 − L) ÷ 2 is whole or a half; a half goes to the even neighbour.
    const int dobro = 40 - comprimento;
    int metade = dobro / 2;
    if (dobro % 2 != 0) {
        // Floor is needed because integer division rounds negative values toward zero. A length of
        // 43 gives -3, whose half -1.5 must go to -2; truncation would start from -1 and end at 0.
        const int baixo = int(std::floor(dobro / 2.0));
        metade = baixo % 2 == 0 ? baixo : baixo + 1;
    }
    // A length of 13 leaves 27, half 13.5, which goes to 14 and gives column 18. Names too long to
    // centre are held at column 1.
    return std::max(1, 4 + metade);
}

QString PecaNomeCentralizado(const QString& razaoSocial)
{
    const QString nome = razaoSocial.trimmed();
    return EscreveNaColuna(kBranco48, ColunaCentralizada(int(nome.size())), nome, 48);
}

// --- The closing message -------------------------------------------------------------------------

MensagemEncerramento MontaMensagemEncerramento(ComposicaoMensagem composicao, const DadosMensagem& d)
{
    MensagemEncerramento m;
    QStringList& p = m.pecas;
    const bool cliente = d.codigoCliente > 0;
    const bool identificado = cliente && d.imprimeDadosCupom;
    // Working copies, because codigoInterno may clear them and the input is const; the lambdas
    // below capture these by reference and so see the cleared values.
    QString cpf = d.cpf, nome = d.nomeCliente;
    auto observacoes = [&] {
        if (!vazio(d.observacao)) p << Linha48(d.observacao);
        if (!vazio(d.observacao2)) p << Linha48(d.observacao2);
    };
    auto promocionais = [&] {
        // Unlike the observations, a promotional text made only of blanks is skipped.
        for (const QString& t : {d.mensagemEspecial1, d.mensagemEspecial2})
            if (!t.trimmed().isEmpty()) p << Linha48(t);
    };
    auto veiculo = [&] {
        if (d.veiculo.codigo > 0) p << PecasVeiculo(d.veiculo);
    };
    // Compositions B, C and D: a customer whose data is not printed shows only its internal code.
    auto codigoInterno = [&] {
        if (cliente && !d.imprimeDadosCupom) {
            cpf.clear();
            nome.clear();
            // Tells the caller that CPF and name were withheld from the message; clearing the
            // local copies also keeps the two tests below from printing them.
            m.limpaCpfNome = true;
            p << PecaCodigoInterno(d.codigoCliente);
        }
        if (!vazio(cpf)) p << PecaCpf(cpf);
        if (!vazio(nome)) p << PecaNome(nome);
    };
    auto enderecoCliente = [&] {
        if (!identificado) return;
        if (!vazio(d.endereco)) p << PecaEndereco(d.endereco);
        if (!vazio(d.bairro) || !vazio(d.cidade)) p << PecaBairro(d.bairro, d.cidade);
    };
    auto assinaturaComNome = [&] {
        // The CPF row is added even when the CPF is empty, so this block has a fixed number of
        // rows.
        p << PecaCpf(cpf) << kBranco48 << kMarca << PecaNomeCentralizado(d.razaoSocial) << kFormularioVeiculo << kBranco48
          << kFormularioPlaca;
    };
    auto cpfNomeSemCliente = [&] {
        // Either value brings both rows, the missing one showing just its label.
        if (!vazio(cpf) || !vazio(nome)) p << PecaCpf(cpf) << PecaNome(nome, 8);
    };

    switch (composicao) {
    case ComposicaoMensagem::BematechAutomacao:
        m.prefixo = d.prefixo;
        if (identificado) {
            if (!vazio(d.placa)) p << PecaPlacaCurta(d.placa);
            if (!vazio(d.kilometragem)) p << PecaKmCurto(d.kilometragem);
            p << PecaCpfIe(cpf, d.inscricaoEstadual);
            // With a linked document the address and signature block are left out here, and only
            // the name may follow the CPF row.
            if (d.docVinculado) {
                if (!vazio(nome)) p << PecaNome(nome);
            } else {
                p << PecaEnderecoLongo(d.endereco) << PecaBairroLongo(d.bairro, d.cidade, d.estado) << PecasAssinatura()
                  << PecaNomeCentralizado(d.razaoSocial);
                // The plate was already printed in short form above; here it comes again with the
                // mileage, below the signature.
                if (!vazio(d.placa)) p << PecaPlacaKm(d.placa, d.kilometragem);
            }
        } else if (cliente) {
            // Here the internal code stands alone: the observations belong to the branch without a
            // customer, and limpaCpfNome stays untouched.
            p << PecaCodigoInterno(d.codigoCliente);
        } else {
            if (!vazio(cpf)) p << PecaCpf(cpf);
            if (!vazio(nome)) p << PecaNome(nome);
            if (!vazio(d.placa)) p << PecaPlacaKm(d.placa, d.kilometragem);
            observacoes();
        }
        veiculo();
        break;
    case ComposicaoMensagem::Manual:
        m.prefixo = d.prefixo;
        codigoInterno();
        enderecoCliente();
        veiculo();
        observacoes();
        promocionais();
        break;
    case ComposicaoMensagem::DarumaAutomacao:
        m.prefixo = d.prefixo;
        codigoInterno();
        enderecoCliente();
        observacoes();
        promocionais();
        if (!vazio(d.placa)) p << PecaPlacaKm(d.placa, d.kilometragem);
        break;
    case ComposicaoMensagem::QuickElgin:
        m.prefixo = d.prefixo;
        codigoInterno();
        observacoes();
        break;
    // This composition and Mecaf leave m.prefixo as constructed. They differ in the observations,
    // which Schalter prints only without a customer and Mecaf in both cases.
    case ComposicaoMensagem::Schalter:
        if (cliente) {
            assinaturaComNome();
        } else {
            cpfNomeSemCliente();
            observacoes();
        }
        break;
    case ComposicaoMensagem::Mecaf:
        if (cliente)
            assinaturaComNome();
        else
            cpfNomeSemCliente();
        observacoes();
        break;
    }
    return m;
}

// --- Customer copy and linked voucher ------------------------------------------------------------

QString SeparadorVia(int k)
{
    // The middle part makes 48 columns with a one-digit k; the blank strings around it act as
    // empty rows.
    return kBranco48 + QStringLiteral("--------------- ") + QString::number(k) + QStringLiteral("a Via -------------------------") +
           kBranco48 + kBranco48;
}

QString CorpoViaCliente(const QString& textoCupom)
{
    const QStringList partes = textoCupom.split(QStringLiteral("\r\n"));
    QString corpo;
    // Skips the first four lines of the coupon and the piece after the last CR LF, which is empty
    // when the text ends with one. Fewer than six pieces give an empty body.
    for (int i = 4; i < partes.size() - 1; ++i) {
        QString linha = Linha48(partes[i]);
        if (linha.left(10) == u"T O T A L ") {
            // The new label has the same 10 characters as the old one, so the amount keeps its
            // column. The copy ends here and later lines are dropped.
            corpo += QStringLiteral("S O M A   ") + linha.mid(10);
            break;
        }
        corpo += linha;
    }
    return corpo;
}

QString AssinaturaViaCliente(const QString& razaoSocial, const QString& placa, const QString& kilometragem,
                             int codigoOperador, const QString& nomeOperador)
{
    QString linhaPlaca = kFormularioPlaca;
    if (!vazio(placa) || !vazio(kilometragem)) {
        // One known value is enough to replace the underscored form by a blank one, since a short
        // value would otherwise leave underscores behind it.
        linhaPlaca = QStringLiteral("Placa...:                    KM.:               ");
        linhaPlaca = EscreveNaColuna(linhaPlaca, 11, placa, 8);
        linhaPlaca = EscreveNaColuna(linhaPlaca, 35, kilometragem, 14);
    }
    QString operador = comBrancos("Funcionario: 000", 48);
    operador = EscreveNaColuna(operador, 14, Format(codigoOperador, QStringLiteral("000")), 3);
    // The limit of 48 never applies: from column 18 the model has room for 31 characters, and
    // EscreveNaColuna cuts the name there.
    operador = EscreveNaColuna(operador, 18, nomeOperador, 48);
    return QString(48, u'-') + kBranco48 + kAssinatura1 + kAssinatura2 + kMarca + PecaNomeCentralizado(razaoSocial) +
           kFormularioVeiculo + kBranco48 + linhaPlaca + operador;
}

QString LinhaConveniado(int tipoCliente, const QString& nomeConveniado)
{
    if (tipoCliente == 1) return kFormularioPlaca;
    const QString& m = nomeConveniado;
    // Blanks in the fourth and ninth positions mark the text as a plate: "ABC 1234 X" prints "ABC
    // 1234" and drops the rest. Other texts are printed as a name, cut to 15 characters.
    if (m.mid(3, 1) == u" " && m.mid(8, 1) == u" ")
        return QStringLiteral("Placa...: ") + m.mid(0, 3) + u' ' + m.mid(4, 4) + QStringLiteral("           KM.:_____________  ");
    return QStringLiteral("Respons.: ") + m.left(15) + QStringLiteral("    KM.:_____________  ");
}

QString TextoComprovanteVinculado(const QString& razaoSocial, int tipoCliente, const QString& nomeConveniado,
                                  int codigoOperador, const QString& nomeOperador)
{
    // The employee row adds up to 48 when the name fills its 30 characters: 13 for the label, 3
    // for the code, a blank, the name and a closing blank.
    return kAssinatura1 + kAssinatura2 + kBranco48 + kMarca + PecaNomeCentralizado(razaoSocial) + kFormularioVeiculo +
           kBranco48 + LinhaConveniado(tipoCliente, nomeConveniado) + QStringLiteral("Funcionario: ") +
           Format(codigoOperador, QStringLiteral("000")) + u' ' + nomeOperador.left(30) + u' ';
}

}  // namespace kvt::pos

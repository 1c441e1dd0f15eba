// Validates each file against the UBL schema with the JDK's own validator (javax.xml.validation).
// Usage: java UblSchemaCheck.java SCHEMA.xsd FILE...; prints "OK file" or "INVALID file: why" a line.
import java.io.File;
import javax.xml.XMLConstants;
import javax.xml.transform.stream.StreamSource;
import javax.xml.validation.Schema;
import javax.xml.validation.SchemaFactory;
import javax.xml.validation.Validator;

public class UblSchemaCheck {
    public static void main(String[] args) throws Exception {
        SchemaFactory factory = SchemaFactory.newInstance(XMLConstants.W3C_XML_SCHEMA_NS_URI);
        Schema schema = factory.newSchema(new File(args[0]));
        int invalid = 0;
        for (int i = 1; i < args.length; ++i) {
            Validator validator = schema.newValidator();
            try {
                validator.validate(new StreamSource(new File(args[i])));
                System.out.println("OK " + args[i]);
            } catch (Exception e) {
                System.out.println("INVALID " + args[i] + ": " + e.getMessage());
                ++invalid;
            }
        }
        System.exit(invalid == 0 ? 0 : 1);
    }
}
